/*
 * Tests the loader that fetches images and texts from the web, from a cache folder or from the
 * built-in resources. The fixture runs a real local server over a map of canned replies and points
 * the user data folder at a scratch folder, so both downloads and cache files can be inspected.
 * Most tests go through read(), which makes a new loader, starts one Read and steps the world
 * until an event arrives. The combination of type, check flag and folder address decides where the
 * data comes from, and the tests walk through these combinations, failures and forbidden names
 * included.
 */
#include "net/UHttp.h"
#include "data/Constant.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/render/Texture.h"
#include "tests/engine/io/Fixtures.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <optional>

using data::Constant;
using net::UHttp;

namespace nettest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testsupport::ScratchFolder;

// Red, green, blue and a half-transparent white pixel. The alpha of 128 shows whether transparency
// survives encoding, caching and decoding.
engine::Image checkerboard() {
    engine::Image picture{2, 2, {}};
    picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    return picture;
}

// The PNG bytes as a string, which is the type of a canned reply's body.
std::string pngText(const engine::Image& picture) {
    auto bytes = engine::Png::encode(picture).value();
    return {bytes.begin(), bytes.end()};
}

// What one loader reported: "done", "done:<text>" or "error".
struct LoaderOutcome {
    std::vector<std::string> events;
    // Filled only by the done event; it stays null after an error.
    std::shared_ptr<engine::Texture> texture;
};

// The file service on a real server, the cache in a folder of the test's own.
class UHttpTest : public datatest::GameDataTest {
  protected:
    UHttpTest()
        : files([this](const ReceivedRequest& request) {
              // The handler reads the map while a test may be changing it through serve(), so both
              // sides lock.
              std::lock_guard lock(mutex);
              auto found = served.find(request.target);
              // A target that nobody has served answers 404, so a test gets a failed download
              // simply by not calling serve().
              return found == served.end() ? CannedReply{.status = 404, .body = "missing"} : found->second;
          }) {
        // Comes before startUp(), so that what is read or stored from then on uses the scratch
        // folder and not the real user data.
        engine::Paths::overrideUserDataDir(userData.path());
        world.clock().useVirtual(1.0 / 60);
        startUp();
    }
    ~UHttpTest() override { engine::Paths::clearUserDataDirOverride(); }

    // Serving the same target again replaces the earlier body, which is how a changed file on the
    // web is played.
    void serve(const std::string& target, std::string body) {
        std::lock_guard lock(mutex);
        served[target] = CannedReply{.body = std::move(body)};
    }
    std::string folderUrl() const { return files.url("/images/icon/"); }

    // A fresh loader whose events land in `outcome`; it disposes itself in both handlers, as its
    // users do.
    UHttp& loader(LoaderOutcome& outcome) {
        // Both handlers hold references to outcome, so it must outlive the loader's last event.
        UHttp& http = world.create("GameObject").addComponent<UHttp>();
        http.addEventListener(
            UHttp::EVENT_HTTP_LOCDCOMPLTE,
            Corvel::Core::Events::DataEventHandlerFunction::keyed<UHttp>(
                &http, "done", [&outcome, &http](Corvel::Core::Events::Event& event) {
                    const auto text = Corvel::Core::Events::EventData::from(event.data()).data;
                    // Only texts carry a string in the event. An image is reported as plain "done"
                    // and its result is taken from the texture.
                    outcome.events.push_back(text.isString() ? "done:" + text.asString() : "done");
                    // Taken before Dispose(), which ends the loader's use.
                    outcome.texture = http.GetTexture();
                    http.Dispose();
                }));
        http.addEventListener(
            UHttp::EVENT_HTTP_ERROR,
            Corvel::Core::Events::EventHandlerFunction::keyed<UHttp>(&http, "error", [&outcome, &http] {
                outcome.events.push_back("error");
                http.Dispose();
            }));
        return http;
    }
    // Reads once and waits for the one event.
    LoaderOutcome read(const std::string& name, int type, bool check, const std::string& path) {
        LoaderOutcome outcome;
        // The false is the switch for built-in resources; those are tested separately, because
        // they report without any stepping.
        loader(outcome).Read(name, type, check, false, path);
        // If no event comes, this fails and the outcome goes back empty, so the caller's own
        // comparison fails too.
        EXPECT_TRUE(stepUntil(world, [&outcome] { return !outcome.events.empty(); }));
        return outcome;
    }

    // The folder the loader creates below the user data folder.
    std::filesystem::path cache() const { return userData.path() / "Resources"; }
    std::size_t requestsFor(const std::string& target) const {
        const auto all = files.received();
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&](const ReceivedRequest& r) { return r.target == target; }));
    }

    ScratchFolder userData;
    // The mutex and the map are declared before the server, whose handler uses them. Members are
    // destroyed in reverse order, so the server is gone before they are.
    std::mutex mutex;
    std::map<std::string, CannedReply> served;
    TestHttpServer files;
    engine::World world;
};

TEST_F(UHttpTest, AnImageIsDownloadedOnceThenReadFromTheCache) {
    serve("/images/icon/tui.png", pngText(checkerboard()));

    const auto first = read("tui.png", UHttp::image, true, folderUrl());
    // A new loader with the same name must find the file the first one saved; the request count of
    // 1 below proves it.
    const auto second = read("tui.png", UHttp::image, true, folderUrl());

    EXPECT_THAT(first.events, ElementsAre("done"));
    EXPECT_THAT(second.events, ElementsAre("done"));
    EXPECT_EQ(requestsFor("/images/icon/tui.png"), 1u);
    ASSERT_TRUE(first.texture && second.texture);
    EXPECT_EQ(second.texture->image().rgba, checkerboard().rgba);
    // The cache has to hold a complete PNG. Pixels are compared here, so a different encoding of
    // the same picture would also do.
    auto cached = engine::Files::readBytes(cache() / "tui.png");
    ASSERT_TRUE(cached);
    EXPECT_EQ(engine::Png::decode(*cached).value().rgba, checkerboard().rgba);
}

TEST_F(UHttpTest, ATextReadWithAFolderAlwaysDownloads) {
    serve("/GameConfig/levels.txt", "1|2|3");
    const std::string webFolder = files.url("/GameConfig/");

    const auto first = read("levels.txt", UHttp::json, false, webFolder);
    // Only a second download can bring the new text, as the cache still holds the old one.
    serve("/GameConfig/levels.txt", "4|5|6");
    const auto second = read("levels.txt", UHttp::json, false, webFolder);

    EXPECT_THAT(first.events, ElementsAre("done:1|2|3"));
    EXPECT_THAT(second.events, ElementsAre("done:4|5|6"));
    EXPECT_EQ(requestsFor("/GameConfig/levels.txt"), 2u);
    // A download also overwrites the cached copy, and saving adds the line end that the event's
    // text did not have.
    EXPECT_EQ(engine::Files::readText(cache() / "levels.txt"), "4|5|6\n");
}

TEST_F(UHttpTest, ATextReadWithoutAFolderComesFromTheCacheOnly) {
    // An empty folder together with a false check means cache only, so the first read fails
    // without asking the server.
    const auto missing = read("levels.txt", UHttp::json, false, "");
    ASSERT_TRUE(UHttp::SaveTxtToLocal("levels.txt", "7|8"));
    const auto cached = read("levels.txt", UHttp::json, false, "");

    EXPECT_THAT(missing.events, ElementsAre("error"));
    EXPECT_THAT(cached.events, ElementsAre("done:7|8\n"));
    EXPECT_THAT(files.received(), IsEmpty());
}

TEST_F(UHttpTest, ACheckedTextPrefersTheCachedCopy) {
    serve("/GameConfig/levels.txt", "web");
    // The two copies differ, so the reported text tells which one was used.
    ASSERT_TRUE(UHttp::SaveTxtToLocal("levels.txt", "local"));

    const auto outcome = read("levels.txt", UHttp::json, true, files.url("/GameConfig/"));

    // A text from the cache keeps the line end added on saving, unlike one that was just
    // downloaded.
    EXPECT_THAT(outcome.events, ElementsAre("done:local\n"));
    EXPECT_THAT(files.received(), IsEmpty());
}

TEST_F(UHttpTest, WithoutAFolderTheServiceAddressAndTheGamesFolderAreUsed) {
    // The service addresses are static and would leak into later tests, so they are saved here and
    // put back as soon as the reads are done.
    const std::string savedText = Constant::TxtServiceHost;
    const std::string savedImage = Constant::ImageServiceHost;
    Constant::setFileServiceHost(files.url("/"));
    serve("/GameConfig/Larkhollow/levels.txt", "1|2");
    serve("/GameConfig/Larkhollow/flow.png", pngText(checkerboard()));

    // The cache is empty, so the check finds nothing and the loader falls back to the service
    // address plus the game's folder.
    const auto text = read("levels.txt", UHttp::json, true, "");
    const auto picture = read("flow.png", UHttp::image, true, "");
    Constant::TxtServiceHost = savedText;
    Constant::ImageServiceHost = savedImage;

    EXPECT_THAT(text.events, ElementsAre("done:1|2"));
    EXPECT_THAT(picture.events, ElementsAre("done"));
}

TEST_F(UHttpTest, AnImageReadWithoutTheCheckDoesNothing) {
    serve("/images/icon/tui.png", pngText(checkerboard()));
    LoaderOutcome outcome;

    // Called directly because read() would fail when no event comes.
    loader(outcome).Read("tui.png", UHttp::image, false, false, folderUrl());
    // Silence can only be shown by waiting; 30 frames at 1/60 second are half a second of virtual
    // time.
    for (int frame = 0; frame < 30; ++frame) {
        world.step();
    }

    EXPECT_THAT(outcome.events, IsEmpty());
    EXPECT_THAT(files.received(), IsEmpty());
}

struct FailureCase {
    std::string label;
    CannedReply reply;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.label;
}

class DownloadFailureTest : public UHttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, AFailedDownloadReportsAnErrorAndCachesNothing) {
    {
        // The inner block releases the lock before the read starts. If it were still held, the
        // server's handler could never answer. The map is written directly because serve() takes
        // only a body, not a status or headers.
        std::lock_guard lock(mutex);
        served["/images/icon/tui.png"] = GetParam().reply;
    }

    const auto outcome = read("tui.png", UHttp::image, true, folderUrl());

    EXPECT_THAT(outcome.events, ElementsAre("error"));
    // A bad download must not be saved, or later reads would find it in the cache.
    EXPECT_FALSE(engine::Files::fileExists(cache() / "tui.png"));
}

// The cut-short reply announces 200 bytes and sends 20. The fake's own length header is switched
// off so that the wrong one is the only one sent. The 4096 icon is a readable PNG that is refused
// for its size alone.
INSTANTIATE_TEST_SUITE_P(Replies, DownloadFailureTest,
                         ::testing::Values(FailureCase{"NotFound", {.status = 404, .body = "missing"}},
                                           FailureCase{"NotAnImage", {.body = "<html>not a png</html>"}},
                                           FailureCase{
                                               "LargerThanAnyUseOnScreen",
                                               {.body = engine::iotest::fixtureText("png/icon-4096.png")}},
                                           FailureCase{"CutShort",
                                                       {.body = pngText(checkerboard()).substr(0, 20),
                                                        .announceLength = false,
                                                        .headers = {{"Content-Length", "200"}}}}),
                         ByLabel());

struct SizeCase {
    std::string label;
    int width;
    int height;
    bool accepted;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.label;
}

class ImageSizeTest : public UHttpTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ImageSizeTest, ImagesUpToTheLargestUseOnScreenAreTaken) {
    const SizeCase& c = GetParam();
    // Four bytes per pixel, all with the value 200; only the size of the picture matters here.
    engine::Image picture{c.width, c.height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(c.width * c.height) * 4, 200)};
    serve("/images/icon/tui.png", pngText(picture));

    const auto outcome = read("tui.png", UHttp::image, true, folderUrl());

    EXPECT_THAT(outcome.events, ElementsAre(c.accepted ? "done" : "error"));
    EXPECT_EQ(engine::Files::fileExists(cache() / "tui.png"), c.accepted);
}

// The limit is inclusive and applies to each side, not to the area: one pixel too many is refused
// even when the other side is 1.
INSTANTIATE_TEST_SUITE_P(Sides, ImageSizeTest,
                         ::testing::Values(SizeCase{"Square", UHttp::MaxImageSide, UHttp::MaxImageSide, true},
                                           SizeCase{"TooWide", UHttp::MaxImageSide + 1, 1, false},
                                           SizeCase{"TooTall", 1, UHttp::MaxImageSide + 1, false}),
                         ByLabel());

// Whatever lies in the cache folder is read with the same care as a download.
TEST_F(UHttpTest, CachedImagesAreCheckedLikeDownloads) {
    const auto odd = engine::iotest::fixtureBytes("png/empty-first-idat.png");
    const auto huge = engine::iotest::fixtureBytes("png/icon-4096.png");
    // Saving does not judge the size, so even the oversized image gets into the cache and has to
    // be caught when it is read.
    ASSERT_TRUE(UHttp::SaveImageToLocal("odd.png", odd));
    ASSERT_TRUE(UHttp::SaveImageToLocal("huge.png", huge));

    const auto oddRead = read("odd.png", UHttp::image, true, folderUrl());
    const auto hugeRead = read("huge.png", UHttp::image, true, folderUrl());

    EXPECT_THAT(oddRead.events, ElementsAre("done"));
    ASSERT_TRUE(oddRead.texture);
    EXPECT_EQ(oddRead.texture->image().rgba, (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_THAT(hugeRead.events, ElementsAre("error"));
    // A cached image that fails its check is reported as an error; the loader does not go on to
    // download a replacement.
    EXPECT_EQ(files.received().size(), 0u);
}

TEST_F(UHttpTest, AFailedTextDownloadKeepsTheCachedCopy) {
    ASSERT_TRUE(UHttp::SaveTxtToLocal("levels.txt", "old"));

    // Nothing is served under this name, so the download ends in a 404. The old file must still be
    // there, which means it may not be emptied or deleted before the new text has arrived.
    const auto outcome = read("levels.txt", UHttp::json, false, files.url("/GameConfig/"));

    EXPECT_THAT(outcome.events, ElementsAre("error"));
    EXPECT_EQ(engine::Files::readText(cache() / "levels.txt"), "old\n");
}

// Icon names come from the server and become cache file names.
class CacheEscapeTest : public UHttpTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CacheEscapeTest, ANameThatCouldLeaveTheCacheIsAFailedRead) {
    const std::string& name = GetParam();
    // Both files lie one folder above the cache, just where the "../" names lead. One must not be
    // overwritten and the other must not be read.
    ASSERT_TRUE(engine::Files::writeText(userData.path() / "outside.png", "keep"));
    ASSERT_TRUE(engine::Files::writeText(userData.path() / "outside.txt", "private"));
    // The server would have a valid image for the name, so an error cannot be blamed on a missing
    // file.
    serve("/images/icon/" + name, pngText(checkerboard()));

    const auto image = read(name, UHttp::image, true, folderUrl());
    // With no folder the text can only come from the cache, which tests reading outside it.
    const auto text = read(name, UHttp::json, false, "");

    EXPECT_THAT(image.events, ElementsAre("error"));
    EXPECT_THAT(text.events, ElementsAre("error"));
    EXPECT_FALSE(UHttp::CheckLocalFile(name));
    EXPECT_FALSE(UHttp::SaveImageToLocal(name, std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(UHttp::SaveTxtToLocal(name, "overwritten"));
    EXPECT_EQ(engine::Files::readText(userData.path() / "outside.png"), "keep");
    EXPECT_EQ(engine::Files::readText(userData.path() / "outside.txt"), "private");
    // Joining a folder with an absolute path drops the folder, so without a check the last name
    // would write straight into the temp folder.
    EXPECT_FALSE(engine::Files::fileExists(std::filesystem::temp_directory_path() / "orbtangle-escape.png"));
    // The name is turned down before a request is made, not after the download.
    EXPECT_THAT(files.received(), IsEmpty());
}

// "sub/icon.png" would stay inside the cache but is refused too, as is a backslash on any
// platform. The explicit length 9 keeps the zero byte in the name; without it the string would end
// at "icon".
INSTANTIATE_TEST_SUITE_P(
    Names, CacheEscapeTest,
    ::testing::Values("../outside.png", "../outside.txt", "sub/icon.png", "..", ".", "", "a\\b.png",
                      std::string("icon\0.png", 9),
                      (std::filesystem::temp_directory_path() / "orbtangle-escape.png").string()));

TEST_F(UHttpTest, ATextAddressEndingInAnEscapeIsRefused) {
    serve("/GameConfig/..", "1|2");

    // With a folder given, the name becomes the end of a web address, so this covers the download
    // path that the previous test leaves out for texts.
    const auto outcome = read("..", UHttp::json, false, files.url("/GameConfig/"));

    EXPECT_THAT(outcome.events, ElementsAre("error"));
    EXPECT_THAT(files.received(), IsEmpty());
}

TEST_F(UHttpTest, TheFirstCheckCreatesTheCacheFolder) {
    // Makes sure that neither the fixture nor startUp() has created the folder already.
    ASSERT_FALSE(engine::Files::folderExists(cache()));

    EXPECT_FALSE(UHttp::CheckLocalFile("tui.png"));

    EXPECT_TRUE(engine::Files::folderExists(cache()));
    // The path ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(UHttp::GetLocalDataPath(), cache().string() + "/");
}

TEST_F(UHttpTest, SavedTextEndsWithOneLineTerminatorAndReplacesTheOldFile) {
    // The first text is longer on purpose: writing over it without cutting the file would leave
    // its tail behind "short".
    ASSERT_TRUE(UHttp::SaveTxtToLocal("levels.txt", "a longer first text"));
    ASSERT_TRUE(UHttp::SaveTxtToLocal("levels.txt", "short"));

    EXPECT_EQ(engine::Files::readText(cache() / "levels.txt"), "short\n");
    EXPECT_TRUE(UHttp::CheckLocalFile("levels.txt"));
}

TEST_F(UHttpTest, ALoaderDisposedBeforeItsAnswerReportsNothing) {
    serve("/images/icon/tui.png", pngText(checkerboard()));
    LoaderOutcome outcome;
    UHttp& http = loader(outcome);

    // Does not go through read(), since the loader has to be disposed between the start and the
    // answer.
    http.Read("tui.png", UHttp::image, true, false, folderUrl());
    http.Dispose();
    // The result is not checked, because the request may or may not reach the server once the
    // loader is disposed.
    stepUntil(
        world, [this] { return !files.received().empty(); }, 2.0);
    // Leaves 50 frames in which a late answer could still, wrongly, raise an event.
    for (int frame = 0; frame < 50; ++frame) {
        world.step();
    }

    EXPECT_THAT(outcome.events, IsEmpty());
}

TEST_F(UHttpTest, BuiltInResourcesAreReadAtOnce) {
    ScratchFolder assets;
    engine::Paths::overrideDataPath(assets.path());
    ASSERT_TRUE(engine::Files::createFolder(assets / "config"));
    ASSERT_TRUE(engine::Files::writeText(assets / "config" / "levels.txt", "9|9"));
    const auto png = engine::Png::encode(checkerboard()).value();
    ASSERT_TRUE(engine::Files::writeBytes(assets / "config" / "uhttp-test.png", png));
    LoaderOutcome text;
    LoaderOutcome picture;
    LoaderOutcome missing;

    // The world is never stepped in this test, so the events must be raised inside Read() itself.
    // The last argument makes the name a path below the data folder.
    loader(text).Read("config/levels.txt", UHttp::json, false, true);
    loader(picture).Read("config/uhttp-test.png", UHttp::image, false, true);
    // The check flag makes no difference for a built-in resource; a missing one is an error and is
    // not looked for elsewhere.
    loader(missing).Read("config/absent.txt", UHttp::json, true, true);
    engine::Paths::clearDataPathOverride();

    // The text comes as it is in the file, without the line end that cached copies have.
    EXPECT_THAT(text.events, ElementsAre("done:9|9"));
    EXPECT_THAT(picture.events, ElementsAre("done"));
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(picture.texture->image().rgba, checkerboard().rgba);
    EXPECT_THAT(missing.events, ElementsAre("error"));
}

struct NameCase {
    std::string name;
    int type;
    // Empty when the type is neither image nor json.
    std::optional<std::string> expected;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.name);
}

class GetFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(GetFileNameTest, ImagesLoseTheirExtensionTextsTheirFolders) {
    // For images the part from the last dot is cut off, so "icon.big.png" gives "icon.big" and
    // "icon" stays whole. For texts only what follows the last slash is kept, which is nothing for
    // "x/".
    EXPECT_EQ(UHttp::GetFileName(GetParam().name, GetParam().type), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GetFileNameTest,
    ::testing::Values(NameCase{"http://files.example/x/y/levels.txt", UHttp::json, "levels.txt"},
                      NameCase{"levels.txt", UHttp::json, "levels.txt"}, NameCase{"x/", UHttp::json, ""},
                      NameCase{"icon.big.png", UHttp::image, "icon.big"},
                      NameCase{"icon", UHttp::image, "icon"}, NameCase{"icon.png", 3, std::nullopt}));

} // namespace
} // namespace nettest
