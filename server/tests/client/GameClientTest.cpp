/*
 * Drives the game's network client and file loader against the real server program, with a fresh
 * store for each test and each database. Requests go out from the test, and replies are taken in
 * by stepping the world until nothing is pending or 20 seconds of real time have passed. The
 * spacing between requests runs on the virtual clock instead, so it costs no real waiting. A
 * reinstall deletes the local preferences while server and store carry on, which separates what
 * the server gives back from what the device had kept.
 */
#include "core/events/Event.h"
#include "core/events/EventData.h"
#include "data/GameConfig.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "engine/render/Texture.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "server/tests/ServerTestSupport.h"
#include "tests/data/DataTestSupport.h"

#include <chrono>
#include <fstream>
#include <thread>

using data::GameConfig;
using net::PhoneInterface;
using net::UHttp;

namespace servertest {
namespace {

using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::Event;
using Corvel::Core::Events::EventData;

// The numbers all differ, and so do the strings, so a value that lands in the wrong field makes
// the configuration test fail.
const char* const OperatorsTable = R"({
  "configuration": {
    "iosid": "store-77", "CongfigVersion": 4, "updateVer": 9, "Submit_Cha": 3, "InAdShow": 1,
    "TuiRate": 7, "TuiIcon": "icon_b", "TuiAppId": "com.b", "IAd_Show": 2, "IAd_Unit": "unit-1",
    "FlowAppInfo": "Try it", "FlowTuiIcon": "flow_b", "FlowTuiAppleId": "apple-b"
  }
})";

// Keeps each completion event's number and text in order of arrival, so a test can check that it
// came exactly once as well as what it said.
struct Completion {
    std::vector<std::pair<int, std::string>> heard;
    void onComplete(Event& event) {
        const auto data = EventData::from(event.data());
        heard.emplace_back(data.int_data, data.str_data);
    }
};

// The game's own service client (and file loader) in a headless world, talking to the real
// server program on its own store. The game's 5-second spacing of requests is honoured by
// moving the virtual clock on.
class GameClientTest : public datatest::GameDataTest, public ::testing::WithParamInterface<Backend> {
  protected:
    void SetUp() override {
        if (skipWithoutPostgres(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL server: set ORBTANGLE_TEST_POSTGRES_URL (CI does)";
        }
        store = std::make_unique<TestStore>(GetParam());
        const auto config = store->folder() / "server.json";
        // The temporary stream closes at the end of this statement, so the table is completely
        // written before the server is started with its path.
        std::ofstream(config) << OperatorsTable;
        server =
            std::make_unique<ServerProcess>(*store, std::vector<std::string>{"--config", config.string()});
        // The user data folder is redirected before startUp(), so the game begins in a scratch
        // folder of this test.
        engine::Paths::overrideUserDataDir(userData.path());
        world.clock().useVirtual(0.25);
        startUp();
        data().Phone_UUID = "dev-1";
        data().Phone_Name = "Ann";
        client = &world.create("Bridge").addComponent<PhoneInterface>();
        data().setGameInterface(client);
        // Whatever port the client asks for, it gets the free one this server listens on. The port
        // is copied into the function, which therefore does not depend on the fixture's server
        // pointer.
        PhoneInterface::mapPorts([port = server->port()](int) { return port; });
        client->addEventListener(PhoneInterface::Event_UpdateComplete,
                                 DataEventHandlerFunction::bind(&completion, &Completion::onComplete));
    }
    void TearDown() override {
        // The port mapping and the folder override are static and would outlive this fixture, so
        // both are undone for the tests that follow.
        PhoneInterface::mapPorts({});
        engine::Paths::clearUserDataDirOverride();
        // TearDown runs even when SetUp skipped, and the client is still null then. Otherwise the
        // listeners have to go now: one points at `completion`, which is destroyed before the
        // world that holds the client.
        if (client) {
            client->clearEvents();
        }
    }

    // Lets the game's limiter allow the next request, then waits for every reply.
    void exchange(const std::function<void()>& send) {
        // Six virtual seconds are more than the limiter's five, so a request sent now is not held
        // back by an earlier one.
        const double next = world.clock().now() + 6;
        while (world.clock().now() < next) {
            world.step();
        }
        send();
        // The server is a separate process working in real time, so this wait uses the steady
        // clock and sleeps briefly between steps.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client->pendingExchanges() > 0 && std::chrono::steady_clock::now() < deadline) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed assertion returns only from this helper; the failure is recorded, but the
        // calling test carries on.
        ASSERT_EQ(client->pendingExchanges(), 0);
    }
    void upload(int score, int gems) {
        // The gem count reaches the client through this static rather than as an argument, so it
        // has to be set before the call.
        GameConfig::GEMNUM = gems;
        exchange([&] { client->SaveLeveStarAndScore(score, "1", "1"); });
    }
    // The game removed and installed again on a device: nothing saved but the device's id.
    void reinstall(const std::string& phoneId) {
        std::filesystem::remove(prefsFile());
        restart();
        // The gem count is a static that deleting the preferences file does not touch, so it is
        // cleared by hand.
        GameConfig::GEMNUM = 0;
        data().Phone_UUID = phoneId;
        data().setGameInterface(client);
    }
    int best() { return data().getHighScore(0); }

    std::unique_ptr<TestStore> store;
    std::unique_ptr<ServerProcess> server;
    testsupport::ScratchFolder userData;
    engine::World world;
    PhoneInterface* client = nullptr;
    Completion completion;
};

TEST_P(GameClientTest, AFirstStartRegistersAndAReinstallGetsTheBestScoreAndGemsBack) {
    exchange([&] { client->RequestGameData(); });
    EXPECT_EQ(data().activate_bool, 1);
    EXPECT_EQ(data().NetAvailable, 1);
    EXPECT_EQ(best(), 0);
    EXPECT_EQ(data().RateAppId, "store-77");

    upload(1200, 7);
    upload(800, 9); // a lower score later: the best stays, the gems are the latest

    reinstall("dev-1");
    // With the score and gems proved gone locally, the 1200 and 9 found after the next request can
    // only have come from the server.
    ASSERT_EQ(best(), 0);
    ASSERT_EQ(GameConfig::GEMNUM, 0);

    exchange([&] { client->RequestGameData(); });
    EXPECT_EQ(best(), 1200);
    EXPECT_EQ(onDisk()->getInt("HIGHSCORES_0"), 1200);
    EXPECT_EQ(GameConfig::GEMNUM, 9);
    EXPECT_EQ(onDisk()->getInt("GemNum"), 9);
    EXPECT_EQ(data().activate_bool, 1);
}

// Both devices use the same store, so the zeros show that saved scores and gems are kept per
// device.
TEST_P(GameClientTest, AnotherDeviceStartsFromNothing) {
    upload(1500, 4);
    reinstall("dev-2");
    exchange([&] { client->RequestGameData(); });
    EXPECT_EQ(best(), 0);
    EXPECT_EQ(GameConfig::GEMNUM, 0);
}

TEST_P(GameClientTest, TheConfigurationReplyCarriesTheOperatorsTable) {
    exchange([&] { client->UpdateOnlineConfig(); });
    // Comparing the whole list also fails on a second completion event or on none.
    ASSERT_EQ(completion.heard, (std::vector<std::pair<int, std::string>>{{1, "success"}}));
    EXPECT_EQ(data().web_config_version, 4);
    EXPECT_EQ(data().updateVersion, 9);
    EXPECT_EQ(data().update_time_cha, 3);
    EXPECT_EQ(data().InAdShow, 1);
    EXPECT_EQ(data().tuijian_Rate, 7);
    EXPECT_EQ(data().tujian_icon, "icon_b");
    EXPECT_EQ(data().tujian_appId, "com.b");
    EXPECT_EQ(data().IAd_Show, 2);
    EXPECT_EQ(data().IAd_Unit, "unit-1");
    EXPECT_EQ(data().flowAppInfo, "Try it");
    EXPECT_EQ(data().flowtujian_icon, "flow_b");
    EXPECT_EQ(data().flowtui_appleId, "apple-b");
    EXPECT_EQ(data().RateAppId, "store-77");
    const auto disk = onDisk();
    EXPECT_EQ(disk->getInt("web_config_version"), 4);
    EXPECT_EQ(disk->getInt("updateVersion"), 9);
    EXPECT_EQ(disk->getString("tujian_appId"), "com.b");
}

TEST_P(GameClientTest, StatisticsReportsAreCountedPerPromotedAppAndPlace) {
    // All three reports leave in one exchange with no clock step between them, and the counts
    // below expect each one to arrive.
    exchange([&] {
        client->SubmitTuiStatistics("com.b", 1);
        client->SubmitTuiStatistics("com.b", 1);
        client->SubmitTuiStatistics("com.b", 2);
    });
    // Parsed JSON is compared, so spacing and the order of keys do not matter, but the order of
    // the rows does.
    EXPECT_EQ(request(server->port(), "GET", "/statistics?appId=53").json(),
              nlohmann::json::parse(R"({"opens":[
        {"packinfo":"com.b","adType":1,"opens":2},{"packinfo":"com.b","adType":2,"opens":1}]})"));
}

TEST_P(GameClientTest, TheFileLoaderReadsTheLevelFileAndAnIconFromTheFileService) {
    const auto files = store->folder() / "files";
    std::filesystem::create_directories(files / "GameConfig/Larkhollow");
    std::filesystem::create_directories(files / "images/icon");
    std::ofstream(files / "GameConfig/Larkhollow/levels.txt") << "1|2|3";
    // Two opaque pixels, red then blue, at four bytes each.
    const engine::Image picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    const auto png = engine::Png::encode(picture).value();
    std::ofstream(files / "images/icon/icon_b.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string base = server->url("/files/");

    std::vector<std::string> events;
    std::shared_ptr<engine::Texture> texture;
    // Loads one file through a loader of its own and waits for its single outcome: the text,
    // "image" or "error". After a timeout nothing is added, and the comparison of the whole list
    // fails.
    const auto read = [&](const std::string& name, int type, bool check, const std::string& webFolder) {
        UHttp& loader = world.create("Loader").addComponent<UHttp>();
        loader.addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                                DataEventHandlerFunction::keyed<UHttp>(&loader, "done", [&](Event& event) {
                                    const auto text = EventData::from(event.data()).data;
                                    events.push_back(text.isString() ? text.asString() : "image");
                                    // The texture is taken before Dispose(), and the shared
                                    // pointer keeps it for the check at the end. Each completed
                                    // read overwrites it, so the icon has to be the last one to
                                    // succeed.
                                    texture = loader.GetTexture();
                                    loader.Dispose();
                                }));
        loader.addEventListener(
            UHttp::EVENT_HTTP_ERROR,
            Corvel::Core::Events::EventHandlerFunction::keyed<UHttp>(&loader, "error", [&] {
                events.push_back("error");
                loader.Dispose();
            }));
        // Counted before Read(), so an event raised during that call still ends the loop.
        const std::size_t before = events.size();
        loader.Read(name, type, check, false, webFolder);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (events.size() == before && std::chrono::steady_clock::now() < deadline) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    read("levels.txt", UHttp::json, false, base + "GameConfig/Larkhollow/");
    read("icon_b.png", UHttp::image, true, base + "images/icon/");
    // Decoded, this name means server.json one folder above `files`, which SetUp did write; the
    // expected outcome is an error, not the operators' table.
    read("..%2Fserver.json", UHttp::json, false, base);

    EXPECT_EQ(events, (std::vector<std::string>{"1|2|3", "image", "error"}));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->image().rgba, picture.rgba);
}

INSTANTIATE_TEST_SUITE_P(Backends, GameClientTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName{});

} // namespace
} // namespace servertest
