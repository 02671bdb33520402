#include "promotion/FlowAds.h"
#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/display/anim/AnimScale.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "scene/GameScene.h"
#include "scene/PromotionTemplates.h"
#include "tests/engine/io/TestHttpServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using data::Constant;
using data::GameData;
using net::PhoneInterface;
using net::UHttp;

namespace {

using engine::iotest::CannedReply;
using engine::iotest::ReceivedRequest;
using engine::iotest::TestHttpServer;
using promotion::FlowAds;

// Appears again inside the report body and as the prefix of the saved key that marks the app as
// used, so those expectations change with it.
constexpr const char* AppId = "com.pomewick.garden";

// Records the store pages the widget opens; the statistics report is the real one.
class StoreBridge : public PhoneInterface {
  public:
    std::vector<std::string> opened;
    // Overriding this keeps a tap from leaving the process, and the list keeps repeated openings
    // countable.
    void OpenStoreApp(const std::string& appId) override { opened.push_back(appId); }
};

// A headless world at 60 frames a second with the scene's camera and layers, a stage holding the
// real widget, a bridge whose statistics reports reach a local server, a data folder of its own
// (cache included) and a file service that is a folder.
class FlowAdsTest : public ::testing::Test {
  protected:
    // Paths, image host, settings and ports are redirected before the world is built, so the
    // widget cannot pick up the ordinary ones. The members are already initialised when this body
    // runs, so the server's port can be asked for.
    FlowAdsTest() {
        engine::Paths::overrideUserDataDir(folder / "user");
        // The host is a static value that outlives the fixture, so it is kept here for the
        // destructor to restore.
        savedImageHost = Constant::ImageServiceHost;
        Constant::ImageServiceHost = "file://" + (folder / "service").string() + "/";
        store = std::make_unique<engine::Prefs>(folder / "prefs.json");
        GameData::resetInstance();
        GameData::usePrefs(store.get());
        GameData::getInstance().ScreenMode = Constant::PORTRAIR;
        PhoneInterface::mapPorts([this](int) { return portOf(server); });
        world = std::make_unique<engine::World>();
        world->clock().useVirtual(1.0 / 60);
        buildWorld();
    }

    ~FlowAdsTest() override {
        // The world goes first, while the game data, settings and port mapping its components may
        // use are still in place. The settings are detached before the store member is destroyed.
        world.reset();
        PhoneInterface::mapPorts({});
        GameData::usePrefs(nullptr);
        GameData::resetInstance();
        Constant::ImageServiceHost = savedImageHost;
        engine::Paths::clearUserDataDirOverride();
    }

    void buildWorld() {
        std::vector<std::string> layers{"Default"};
        // Begin and end come from two separate calls, so sortingLayers() has to return a reference
        // to one lasting container. "Default" stays in front of the scene's own layers.
        layers.insert(layers.end(), scene::sortingLayers().begin(), scene::sortingLayers().end());
        world->setSortingLayers(layers);
        scene::buildCamera(*world);
        bridge = &world->create("Bridge").addComponent<StoreBridge>();
        // The bridge is installed before the widget is created, so the widget never exists without
        // a game interface.
        GameData::getInstance().setGameInterface(bridge);
        stage = &world->create("Stage").addComponent<Corvel::Core::Display::Stage>();
        widget = &scene::flowAdsWidgetTemplate().instantiate(*world);
        stage->addChild(widget, true);
    }

    // What the server's configuration reply leaves in the game data.
    static void promote(const std::string& icon, const std::string& appId,
                        const std::string& info = "Try it") {
        GameData& data = GameData::getInstance();
        data.flowtujian_icon = icon;
        data.flowtui_appleId = appId;
        data.flowAppInfo = info;
        // Switches the network on as well. A test that wants it off must set the field after this
        // call.
        data.NetAvailable = 1;
    }

    static std::vector<std::uint8_t> iconPng() {
        engine::Image picture;
        picture.width = 4;
        picture.height = 4;
        // Four bytes for each of the 16 pixels, 64 in total, all with the value 200.
        picture.rgba.assign(4 * 4 * 4, 200);
        return *engine::Png::encode(picture);
    }
    void putFile(const std::filesystem::path& file) {
        // An output stream does not create missing folders, so they are made first. The temporary
        // stream closes at the end of its statement, which leaves the file complete on return.
        std::filesystem::create_directories(file.parent_path());
        const auto bytes = iconPng();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Makes the icon available for download only; cacheIcon instead puts it where an earlier
    // download would have left it.
    void serveIcon(const std::string& name) {
        putFile(folder / "service" / Constant::image_Path / (name + ".png"));
    }
    void cacheIcon(const std::string& name) {
        putFile(std::filesystem::path(UHttp::GetLocalDataPath()) / (name + ".png"));
    }

    // Transfers finish on other threads; frames run until `done` holds (or a generous limit).
    bool stepUntil(const std::function<bool()>& done) {
        // The 1 ms pause gives the transfer threads real time, since the world's clock is virtual.
        // 2000 rounds allow at least two seconds. The condition is tested once more on return, so
        // success in the last frame still counts.
        for (int i = 0; i < 2000 && !done(); ++i) {
            world->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->step();
        }
    }
    void tap(float flashX, float flashY) {
        // Callers measure y from the top, the pointer from the bottom of an 800-high screen: y =
        // 40 becomes 760. Frames run between press and release so that the world sees them as
        // separate events.
        const engine::Vec2 screen{flashX, 800 - flashY};
        world->pointerPress(screen);
        step(2);
        world->pointerRelease(screen);
        step(1);
    }

    bool shown() const {
        // All three parts must be visible for true, so a false result means that at least one of
        // them is hidden.
        return widget->ImageAnim->visible() && widget->Btn->visible() && widget->appInfo->visible();
    }
    std::vector<ReceivedRequest> reports() const { return server.received(); }
    static int portOf(const TestHttpServer& at) {
        const std::string url = at.url("");
        // Takes the digits after the last colon. A URL ending in ":5123/" gives 5123, because stoi
        // stops at the first character that is not a digit.
        return std::stoi(url.substr(url.rfind(':') + 1));
    }

    // Declaration order matters here: the folder path is taken from the scratch folder, and the
    // world, declared after the store and the server, is destroyed before them.
    testsupport::ScratchFolder temp;
    std::filesystem::path folder = temp.path();
    std::string savedImageHost;
    std::unique_ptr<engine::Prefs> store;
    TestHttpServer server{[](const ReceivedRequest&) { return CannedReply{.body = "{}"}; }};
    std::unique_ptr<engine::World> world;
    // These three point into objects owned by the world and are valid only while it lives.
    StoreBridge* bridge = nullptr;
    Corvel::Core::Display::Stage* stage = nullptr;
    FlowAds* widget = nullptr;
};

// Each case leaves out one of the three things a promotion needs: icon name, app id or network.
struct Unconfigured {
    const char* label;
    const char* icon;
    const char* appId;
    int network;
};

void PrintTo(const Unconfigured& c, std::ostream* out) {
    *out << c.label;
}

class FlowAdsUnconfiguredTest : public FlowAdsTest, public ::testing::WithParamInterface<Unconfigured> {};

TEST_P(FlowAdsUnconfiguredTest, NeverLoadsOrShows) {
    // The icon can be fetched in each case, so a missing file cannot be the reason that nothing
    // loads.
    serveIcon("promo");
    promote(GetParam().icon, GetParam().appId);
    GameData::getInstance().NetAvailable = GetParam().network;
    step(5);
    widget->ShowFlowAds(70, 40);
    step(5);
    EXPECT_FALSE(widget->loadAds);
    // An empty loader shows that no load was even begun, which is stricter than one that did not
    // finish.
    EXPECT_FALSE(widget->Http);
    EXPECT_FALSE(shown());
}

INSTANTIATE_TEST_SUITE_P(, FlowAdsUnconfiguredTest,
                         ::testing::Values(Unconfigured{"NoIcon", "", AppId, 1},
                                           Unconfigured{"NoAppId", "promo", "", 1},
                                           Unconfigured{"NoNetwork", "promo", AppId, 0}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(FlowAdsTest, DownloadsTheIconCachesItAndShowsOnTheNextShow) {
    serveIcon("promo");
    promote("promo", AppId);
    // One frame is enough for the widget to notice the configuration and create its loader; the
    // transfer itself may take many more.
    step();
    ASSERT_TRUE(widget->Http);
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(UHttp::GetLocalDataPath()) / "promo.png"));
    EXPECT_FALSE(shown()) << "ready is not shown";

    widget->ShowFlowAds(70, 40);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(widget->x(), 70);
    EXPECT_FLOAT_EQ(widget->y(), 40);
    auto* icon = widget->ImageAnim->sceneObject().getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(icon->sortingLayerName, "FlowAd");
    // Compares texture identity: the icon must use the very texture the loader holds.
    EXPECT_EQ(icon->mainMaterial().mainTexture, widget->Http->GetTexture());
    EXPECT_TRUE(widget->ImageAnim->isRunAnim());
    EXPECT_EQ(widget->appInfo->numChildren(), 1) << "the scrolling text";

    widget->HideFlowAds();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(widget->ImageAnim->isRunAnim());
}

TEST_F(FlowAdsTest, ACachedIconNeedsNoDownload) {
    // Nothing is put in the service folder, so the picture can come only from the cache.
    cacheIcon("promo");
    promote("promo", AppId);
    EXPECT_TRUE(stepUntil([this] { return widget->loadAds; }));
}

TEST_F(FlowAdsTest, LoadingStartsAtTheFirstShowOnceAnAppIsConfigured) {
    serveIcon("promo");
    // Frames without a configured app must create no loader. The first show then starts the load
    // but stays hidden even when the load completes; the second show makes the widget visible.
    step(3);
    EXPECT_FALSE(widget->Http);
    promote("promo", AppId);
    widget->ShowFlowAds(60, 40);
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    EXPECT_FALSE(shown());
    widget->ShowFlowAds(60, 40);
    EXPECT_TRUE(shown());
}

TEST_F(FlowAdsTest, AFailedLoadIsNotTriedAgainInThisRun) {
    promote("missing", AppId);
    step(10);
    UHttp* loader = widget->Http.get();
    ASSERT_NE(loader, nullptr);
    // The icon becomes available only after the failure, so a second attempt would succeed and be
    // noticed. The unchanged loader pointer confirms that none was made.
    serveIcon("missing");
    widget->ShowFlowAds(70, 40);
    step(10);
    EXPECT_EQ(widget->Http.get(), loader);
    EXPECT_FALSE(widget->loadAds);
    EXPECT_FALSE(shown());
}

TEST_F(FlowAdsTest, ANameThatLeavesTheCacheIsRefused) {
    putFile(folder / "service" / "evil.png");
    // The name climbs two folders up. The widget must not become ready, and no file may appear in
    // the user folder or in the folder above it.
    promote("../../evil", AppId);
    step(10);
    EXPECT_FALSE(widget->loadAds);
    EXPECT_FALSE(std::filesystem::exists(folder / "user" / "evil.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "evil.png"));
}

TEST_F(FlowAdsTest, WithoutNetworkAReadyWidgetWaitsForTheNextShow) {
    cacheIcon("promo");
    promote("promo", AppId);
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    // The network goes away after loading. The show call made meanwhile is dropped and not
    // remembered, so another one is needed once the network is back.
    GameData::getInstance().NetAvailable = 0;
    widget->ShowFlowAds(70, 40);
    EXPECT_FALSE(shown());
    GameData::getInstance().NetAvailable = 1;
    widget->ShowFlowAds(70, 40);
    EXPECT_TRUE(shown());
}

TEST_F(FlowAdsTest, WithoutAppInfoOnlyTheIconPulses) {
    cacheIcon("promo");
    promote("promo", AppId, "");
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    widget->ShowFlowAds(70, 40);
    EXPECT_TRUE(widget->ImageAnim->isRunAnim());
    EXPECT_EQ(widget->appInfo->numChildren(), 0);
}

TEST_F(FlowAdsTest, APressOpensTheStoreOnceReportsOnceAndRetiresTheAppForGood) {
    cacheIcon("promo");
    promote("promo", AppId);
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    widget->ShowFlowAds(70, 40);
    step(20);

    tap(70, 40);
    EXPECT_EQ(bridge->opened, std::vector<std::string>{AppId});
    EXPECT_FALSE(shown());
    EXPECT_FALSE(widget->loadAds);
    // The report travels on other threads. Waiting for both its arrival and the end of the
    // exchange keeps the later count from running ahead of it.
    ASSERT_TRUE(stepUntil([this] { return bridge->pendingExchanges() == 0 && !reports().empty(); }));

    // A second tap and two more shows try to bring the app back; the counts below must stay at one
    // opening and one report.
    step(30);
    tap(70, 40);
    widget->ShowFlowAds(70, 40);
    widget->ShowFlowAds(70, 40);
    step(10);
    EXPECT_FALSE(shown());
    EXPECT_EQ(bridge->opened.size(), 1u);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].body.find("packinfo=com.pomewick.garden"), std::string::npos);
    EXPECT_NE(reports()[0].body.find("adType=2"), std::string::npos);

    // A later run with the same configuration: the app is not promoted again.
    EXPECT_EQ(engine::Prefs(folder / "prefs.json").getInt(std::string(AppId) + "_flowtui"), 1);
    // Icon name, app id and network are all still set, so the refusal comes from the app having
    // been used. The check before it opens the settings file afresh, which proves that the mark
    // reached the disk.
    EXPECT_FALSE(widget->CanShow());
}

TEST_F(FlowAdsTest, AHiddenWidgetTakesNoPress) {
    cacheIcon("promo");
    promote("promo", AppId);
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    // Two shows against a single hide: if each show added a listener, one would be left over to
    // take the tap.
    widget->ShowFlowAds(70, 40);
    widget->ShowFlowAds(70, 40);
    widget->HideFlowAds();
    step(20);
    tap(70, 40);
    EXPECT_TRUE(bridge->opened.empty());
    EXPECT_TRUE(widget->loadAds);
}

TEST_F(FlowAdsTest, ShowingTwiceKeepsOneListener) {
    cacheIcon("promo");
    promote("promo", AppId);
    ASSERT_TRUE(stepUntil([this] { return widget->loadAds; }));
    widget->ShowFlowAds(70, 40);
    widget->ShowFlowAds(240, 100);
    step(20);
    // Tapped at the second position, since the later show moves the widget. Two listeners would be
    // expected to open the store twice.
    tap(240, 100);
    EXPECT_EQ(bridge->opened.size(), 1u);
}

} // namespace
