/*
 * Runs the whole game scene against a local HTTP server to check that pictures and level files
 * really arrive through the reader the scene installs. The fixture points the service hosts and
 * the user data folder at its own server and folder before it builds the scene, and puts the
 * process-wide settings back afterwards. Each test starts a download, steps frames until its
 * effect shows, then counts the requests the server received.
 */
#include "windows/FileReader.h"
#include "engine/core/Renderer.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "scene/pages/PageTestSupport.h"
#include "tests/engine/io/TestHttpServer.h"
#include "windows/Popup.h"
#include "windows/PopupRows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

using data::Constant;
using data::GameData;

namespace {

using engine::iotest::CannedReply;
using engine::iotest::ReceivedRequest;
using engine::iotest::TestHttpServer;

// Red, green, blue and a white pixel with alpha 128, so a swapped channel or a lost alpha shows
// when the bytes are compared.
engine::Image icon() {
    return engine::Image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
}

// Built from the byte range and not from a C string, because PNG data contains zero bytes that
// would cut it short.
std::string pngText(const engine::Image& picture) {
    const auto bytes = engine::Png::encode(picture).value();
    return {bytes.begin(), bytes.end()};
}

// The scene as the game builds it, so the views read through the loader it installs, with the
// file service on a real server and the download cache in the test's own folder.
class InstalledReader : public pagetest::StageTest {
  protected:
    // The old hosts are saved in the initializer list, before the body replaces them. The folder
    // and the hosts are set before the scene is built, so that nothing in it starts with the real
    // ones.
    InstalledReader()
        : served{{"/" + Constant::image_Path + "garden.png", pngText(icon())},
                 {"/" + GameData::getInstance().ConfigFilePath + "levels.txt", "1|2|3"}},
          files([this](const ReceivedRequest& request) {
              const auto found = served.find(request.target);
              return found == served.end() ? CannedReply{.status = 404} : CannedReply{.body = found->second};
          }),
          savedTxtHost(Constant::TxtServiceHost), savedImageHost(Constant::ImageServiceHost) {
        engine::Paths::overrideUserDataDir(folder / "user");
        Constant::setFileServiceHost(files.url("/"));
        built = &scene::buildGameScene(*world);
        step();
    }
    // The world goes first, while the server and the installed reader still exist for its views.
    // The members, the server among them, are destroyed only after this body.
    ~InstalledReader() override {
        world.reset();
        windows::setFileReaderFactory(nullptr);
        Constant::TxtServiceHost = savedTxtHost;
        Constant::ImageServiceHost = savedImageHost;
        engine::Paths::clearUserDataDirOverride();
    }

    // Downloads take real time, so each frame is followed by a short sleep; 5000 of them give up
    // after five seconds or a little more. The condition is tested again at the end, so it also
    // counts when the last step fulfils it, and it must bear being called repeatedly.
    bool stepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 5000 && !done(); ++frame) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::size_t requestsFor(const std::string& target) const {
        std::size_t count = 0;
        for (const auto& request : files.received()) {
            count += request.target == target ? 1 : 0;
        }
        return count;
    }

    // Declared before the server, whose handler reads it: it is filled before the first request
    // can come and outlives the server.
    const std::map<std::string, std::string> served;
    TestHttpServer files;
    std::string savedTxtHost;
    std::string savedImageHost;
    Corvel::Core::Display::GameStage* built = nullptr;
};

TEST_F(InstalledReader, ThePopupImageRowShowsTheIconFromTheFileService) {
    GameData::getInstance().tujian_icon = "garden";
    engine::SceneObject* copy = built->GetInstantiateObject("PopAd");
    ASSERT_NE(copy, nullptr);
    auto* popup = copy->getComponent<windows::Popup>();
    pages::PageEffectsManager::of(*built)->CurGameView()->addChild(popup, true);
    popup->Init({{4, 0, "", ""}});
    auto* row = dynamic_cast<windows::winImageload*>(popup->ObjAry.at(0).get());
    ASSERT_NE(row, nullptr);
    engine::SpriteRenderer& images = *row->Images;

    ASSERT_TRUE(stepUntil([&images] { return images.mainMaterial().mainTexture != nullptr; }));
    EXPECT_EQ(images.mainMaterial().mainTexture->image().rgba, icon().rgba);
    EXPECT_EQ(images.sortingLayerName, "winAd");
    // Many frames may pass while the picture is on its way, and none of them may ask for it again.
    EXPECT_EQ(requestsFor("/" + Constant::image_Path + "garden.png"), 1u);
}

TEST_F(InstalledReader, TheUpdateViewDownloadsTheLevelFileFromTheFileService) {
    GameData& data = GameData::getInstance();
    data.config_json_name = "levels.txt";
    data.local_config_version = 4;
    // The web version is ahead of the local one, 5 against 4, so there is an update to fetch.
    data.web_config_version = 5;
    built->ShowloadConfigView();
    ASSERT_TRUE(built->updateView_object);

    ASSERT_TRUE(stepUntil([this] { return !built->updateView_object; }));
    // The view closing does not prove success; the version moving from 4 to 5 does.
    EXPECT_EQ(data.local_config_version, 5) << "a failed download keeps the old version";
    EXPECT_EQ(requestsFor("/" + data.ConfigFilePath + "levels.txt"), 1u);
    EXPECT_TRUE(built->mouseChildren());
}

} // namespace
