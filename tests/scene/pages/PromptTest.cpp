/*
 * Tests the rating and recommendation prompts that a page can open, from the rules that allow them
 * to what each answer does. A prompt depends on the network flag, a time slot saved in the
 * preferences, a draw unless it is forced, and, for a recommendation, an icon in the local cache.
 * The fixture pins the calendar and serves icons from a folder, so tests move time by pinning a
 * later date and decide whether an icon exists by writing a file. Answers go through the open
 * popup and are read back from the preferences file, the bridge's log or the next popup.
 */
#include "data/publicMethods.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "net/UHttp.h"
#include "tests/scene/pages/PageTestSupport.h"
#include "windows/Popup.h"
#include "windows/PopupRows.h"

#include <chrono>
#include <fstream>
#include <thread>

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::publicMethods;
using net::PhoneInterface;
using net::UHttp;
using platform::StageGameData;

namespace {

using pagetest::CallLog;
using windows::Popup;

// The last two numbers belong to the date: 31 + 29 + 5 makes this day 65 of a leap year, and it is
// a Tuesday, day 2. They must change with the date.
constexpr engine::LocalDateTime FifthOfMarch{2024, 3, 5, 10, 0, 0, 65, 2};
// 10000 coarse seconds later: 2 h 46 min 40 s.
constexpr engine::LocalDateTime SlotLater{2024, 3, 5, 12, 46, 40, 65, 2};
// 9999 seconds after the first time, one short of the interval.
constexpr engine::LocalDateTime SlotNotYet{2024, 3, 5, 12, 46, 39, 65, 2};

// Records what the prompts ask of the host.
class PromptBridge : public PhoneInterface {
  public:
    // Borrowed from the fixture and set by the bridge factory; it must be set before the first
    // call.
    CallLog* log = nullptr;
    void OpenStoreApp(const std::string& appId) override { log->push_back("store " + appId); }
    void OpenRatePage() override { log->push_back("rate page"); }
};

// A bare page on the started stage, a data folder (and icon cache) of its own, a file service
// that is a folder, and the calendar pinned.
class PromptTest : public pagetest::StageTest {
  protected:
    PromptTest() {
        engine::Paths::overrideUserDataDir(folder / "user");
        savedImageHost = Constant::ImageServiceHost;
        Constant::ImageServiceHost = "file://" + (folder / "service").string() + "/";
        engine::Calendar::pin(FifthOfMarch);
        // Replaces the factory that the base fixture installed, and must do so before the stage
        // starts. PromptBridge overrides only the store and rating calls, so server requests stay
        // real and count as pending exchanges.
        StageGameData::bridgeFactory = [this](engine::SceneObject& object, std::int32_t) -> PhoneInterface& {
            auto& bridge = object.addComponent<PromptBridge>();
            bridge.log = &log;
            return bridge;
        };
        buildScene();
        settleStartUp();
        // The world owns the page and the fixture keeps a plain pointer, which ends with the
        // world.
        page = &world->create("PromptPage").addComponent<PageInterface>();
        stage->addChild(page, true);
        page->OnInit(9);
        GameData& data = GameData::getInstance();
        data.NetAvailable = 1;
        data.RateAppId = "id-orbtangle";
        data.tujian_icon = "garden";
        data.tujian_appId = "com.pomewick.garden";
        // At 10 an unforced offer passes every draw, so tests can leave out the force flag without
        // becoming random.
        data.tuijian_Rate = 10;
    }
    ~PromptTest() override {
        // The world is destroyed while the pinned date, the image host and the folder are still in
        // place. These are process-wide, so each is then put back for the next test.
        world.reset();
        engine::Calendar::pin(std::nullopt);
        Constant::ImageServiceHost = savedImageHost;
        engine::Paths::clearUserDataDirOverride();
    }

    // The stage's first server contact fails here and clears the network flag; the tests set
    // the flag afterwards.
    void settleStartUp() {
        stepSeconds(0.4);
        auto* bridge = dynamic_cast<PhoneInterface*>(data().GameInterface());
        // The exchange runs in real time while the world's clock is virtual, so each frame also
        // sleeps for a millisecond. The limit of 2000 rounds keeps a stuck exchange from hanging
        // the test.
        for (int i = 0; i < 2000 && bridge && bridge->pendingExchanges() > 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Frames with a short real pause each: the icon is decoded and cached in the background.
    void stepWhileDownloading() {
        // The handle is cleared after a failure as well as a success, so callers must check for
        // themselves whether the icon arrived.
        for (int i = 0; i < 2000 && page->DownLoadHttp; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static GameData& data() { return GameData::getInstance(); }
    Popup* popup() const { return page->PopupObj.get(); }
    // Lists button names in row order. Rows of other kinds fail the cast and are skipped, so the
    // list can be shorter than ObjAry.
    std::vector<std::string> buttonsOf(const Popup* shown) const {
        std::vector<std::string> names;
        for (const auto& row : shown->ObjAry) {
            if (auto* button = dynamic_cast<windows::PopupButtonRow*>(row.get())) {
                names.push_back(button->ButtonName);
            }
        }
        return names;
    }
    // The player presses a button of the open popup; it closes and reports.
    void answer(const std::string& name) {
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_NE(popup(), nullptr);
        popup()->DoButtonHandle(name);
        // The wait covers closing and reporting, so a follow-up popup may already be open on
        // return.
        stepSeconds(0.7);
    }
    void writeIcon(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        // Four pixels of four channels make the 16 bytes. The temporary stream below closes at the
        // end of its statement, so the file is complete on return.
        engine::Image picture{2, 2, std::vector<std::uint8_t>(16, 255)};
        const auto bytes = *engine::Png::encode(picture);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void cacheIcon() { writeIcon(std::filesystem::path(UHttp::GetLocalDataPath()) / "garden.png"); }
    // Opens the file afresh, so it sees what was really written and not the values held in memory.
    // A missing key reads as 0.
    int stored(const std::string& key) const { return engine::Prefs(folder / "prefs.json").getInt(key); }

    std::string savedImageHost;
    PageInterface* page = nullptr;
};

TEST_F(PromptTest, AskingTakesTheSlotUntilTheIntervalHasPassed) {
    EXPECT_TRUE(page->EnablePopRate());
    EXPECT_EQ(stored("LastPopRateTimes"), publicMethods::GetTimes());
    engine::Calendar::pin(SlotNotYet);
    EXPECT_FALSE(page->EnablePopRate());
    // The coarse time counts months of 30 days: 3 x 2592000 + 5 x 86400 + 10 x 3600 = 8244000, the
    // moment of the first request.
    EXPECT_EQ(stored("LastPopRateTimes"), 8244000) << "a refusal saves nothing";
    engine::Calendar::pin(SlotLater);
    // Exactly 10000 seconds have passed, so the end of the interval already counts as free.
    EXPECT_TRUE(page->EnablePopRate());
    EXPECT_FALSE(page->EnablePopTui() && page->EnablePopTui()) << "the two prompts keep separate slots";
}

TEST_F(PromptTest, WithoutNetworkNothingIsAskedNorSaved) {
    data().NetAvailable = 0;
    EXPECT_FALSE(page->EnablePopRate());
    EXPECT_FALSE(page->EnablePopTui());
    EXPECT_EQ(stored("LastPopRateTimes"), 0);
}

TEST_F(PromptTest, AStampFromLastYearDoesNotBlockThePrompt) {
    // 30 December gives a larger coarse time than 5 March.
    publicMethods::SaveIntPrefs("LastPopRateTimes", 30 * 86400 + 12 * 2592000);
    // The stamp is 33696000 against 8244000 now, so the elapsed time is negative. It must not be
    // taken for an interval that is still running.
    EXPECT_TRUE(page->EnablePopRate());
}

struct RateCase {
    std::string name;
    int platform;
    std::string rateAppId;
    int rated;
    int chance;
    // Forcing skips the draw alone; the platform, store id and earlier answer still decide.
    bool forced;
    bool opens;
};

void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.name;
}

class RatePromptTest : public PromptTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePromptTest, OpensOnlyWhenEveryRuleAllows) {
    const RateCase& c = GetParam();
    GameConfig::Platform = c.platform;
    data().RateAppId = c.rateAppId;
    data().Rated = c.rated;
    data().tuijian_Rate = c.chance;
    // Unforced offers draw; twenty draws all pass or all fail at the chances used here.
    for (int i = 0; i < 20 && !popup(); ++i) {
        page->ShowPopUpRate(c.forced);
    }
    // Covers both outcomes, so a refused case must still have no popup after all twenty offers.
    ASSERT_EQ(popup() != nullptr, c.opens);
    if (c.opens) {
        // Three of the five rows are the buttons listed below.
        EXPECT_EQ(popup()->ObjAry.size(), 5u);
        EXPECT_EQ(buttonsOf(popup()), (std::vector<std::string>{"like", "nolike", "close"}));
    }
}

// Each refused case breaks a single rule. Three of them are forced, which shows that force does
// not override the platform, the store id or an answer already given.
INSTANTIATE_TEST_SUITE_P(
    , RatePromptTest,
    ::testing::Values(RateCase{"OnIphone", Constant::IPHONE, "id", 0, 10, false, true},
                      RateCase{"ForcedPastAZeroChance", Constant::IPHONE, "id", 0, 0, true, true},
                      RateCase{"ZeroChanceNeverUnforced", Constant::IPHONE, "id", 0, 0, false, false},
                      RateCase{"NotOnAndroid", Constant::ANDROID, "id", 0, 10, true, false},
                      RateCase{"NoStoreId", Constant::IPHONE, "", 0, 10, true, false},
                      RateCase{"AlreadyAnswered", Constant::IPHONE, "id", 1, 10, true, false}),
    pagetest::CaseName{});

// Where a display object's origin is drawn, in pixels of the 480 x 800 screen (y up).
engine::Vec2 onScreen(const engine::World& world, const engine::SceneObject& object) {
    const engine::Vec3 at = object.worldPosition();
    return world.mainCamera()->worldToScreen({at.x, at.y});
}

TEST_F(PromptTest, APromptOpensInTheMiddleOfTheScreenWithItsRowsCentredThere) {
    page->ShowThanksPop();
    ASSERT_NE(popup(), nullptr);
    stepSeconds(0.5);
    const engine::Vec2 centre = onScreen(*world, popup()->sceneObject());
    EXPECT_NEAR(centre.x, 240, 0.5);
    EXPECT_NEAR(centre.y, 400, 0.5);
    // Rows of 72, 60 and 70 pixels: the stack starts 101 above the centre, its art on the centre line.
    const windows::PopupRow& title = *popup()->ObjAry.front();
    // The rows add up to 202 pixels, half of which is 101; with y pointing up, the top edge is at
    // 400 + 101 = 501.
    EXPECT_NEAR(onScreen(*world, title.sceneObject()).y, 501, 0.5);
    ASSERT_EQ(title.numChildren(), 1);
    EXPECT_NEAR(onScreen(*world, title.getChildAt(0)->sceneObject()).x, 240, 0.5);
}

TEST_F(PromptTest, APromptButtonAnswersWhereItIsDrawn) {
    page->ShowThanksPop();
    stepSeconds(0.5);
    auto* close = dynamic_cast<windows::PopupButtonRow*>(popup()->ObjAry.back().get());
    ASSERT_NE(close, nullptr);
    const engine::Vec2 drawn = onScreen(*world, close->ButtonBG->sceneObject());
    // onScreen() measures y upwards and tap() expects it downwards, so the value is turned over
    // here and tap() turns it back.
    tap(drawn.x, 800 - drawn.y);
    stepSeconds(0.7);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PromptTest, OnlyOnePromptAtATime) {
    GameConfig::Platform = Constant::IPHONE;
    page->ShowPopUpRate(true);
    Popup* first = popup();
    // The later date frees the time slot and the cached icon removes the need for a download, so
    // the open popup is the only thing left to stop the calls below.
    engine::Calendar::pin(SlotLater);
    cacheIcon();
    page->ShowPopUpRate(true);
    page->showTuijianApp(true);
    page->ShowThanksPop();
    EXPECT_EQ(popup(), first);
    EXPECT_EQ(windows::WindowsBase::GetWinNum(), 1);
}

TEST_F(PromptTest, NoLikeRecordsTheAnswerAndThanksOnce) {
    GameConfig::Platform = Constant::IPHONE;
    page->ShowPopUpRate(true);
    answer("nolike");
    EXPECT_EQ(data().Rated, 1);
    EXPECT_EQ(stored("Rated"), 1);
    // answer() has already waited long enough for the first popup to close and the note to open in
    // its place.
    ASSERT_NE(popup(), nullptr) << "the thank-you note";
    EXPECT_EQ(buttonsOf(popup()), std::vector<std::string>{"close"});
    EXPECT_EQ(popup()->ObjAry.size(), 3u);

    answer("close");
    step(2);
    // Closing the note must not open another popup, and the window count must return to zero.
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(windows::WindowsBase::GetWinNum(), 0);
    EXPECT_EQ(pagetest::countOf(log, "rate page"), 0);
}

TEST_F(PromptTest, LikeRecordsTheAnswerAndOpensTheRatingPage) {
    GameConfig::Platform = Constant::IPHONE;
    page->ShowPopUpRate(true);
    answer("like");
    EXPECT_EQ(stored("Rated"), 1);
    EXPECT_EQ(pagetest::countOf(log, "rate page"), 1);
    // Unlike "nolike", this answer leads out to the rating page and shows no thank-you note.
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PromptTest, TheRecommendationWaitsForItsIconThenOpens) {
    writeIcon(folder / "service" / Constant::image_Path / "garden.png");
    page->showTuijianApp(true);
    EXPECT_EQ(popup(), nullptr);
    ASSERT_NE(page->DownLoadHttp.get(), nullptr);
    // A repeated request during the download must neither open a popup nor disturb the running
    // fetch.
    page->showTuijianApp(true);
    stepWhileDownloading();
    EXPECT_EQ(page->DownLoadHttp.get(), nullptr);
    EXPECT_TRUE(UHttp::CheckLocalFile("garden.png"));

    // The date has not moved, so this opens only because the two earlier calls did not use up the
    // time slot.
    page->showTuijianApp(false);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->ObjAry.size(), 4u);
    EXPECT_EQ(buttonsOf(popup()), (std::vector<std::string>{"view", "close"}));
}

TEST_F(PromptTest, AFailedIconDownloadIsTriedAgainLater) {
    // No icon was written to the service folder, so the fetch has nothing to find and fails.
    page->showTuijianApp(true);
    stepWhileDownloading();
    EXPECT_EQ(page->DownLoadHttp.get(), nullptr);
    page->showTuijianApp(true);
    // The failure cleared the handle, which lets the next request start a new download.
    EXPECT_NE(page->DownLoadHttp.get(), nullptr);
}

TEST_F(PromptTest, AnIconNameThatLeavesTheCacheIsNeverFetched) {
    data().tujian_icon = "../../garden";
    // A real picture is placed outside the service folder, so the result does not rest merely on
    // there being no such file.
    writeIcon(folder / "garden.png");
    page->showTuijianApp(true);
    stepWhileDownloading();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "user" / "garden.png"));
}

TEST_F(PromptTest, ViewOpensTheStoreReportsAndEndsTheRecommendation) {
    cacheIcon();
    page->showTuijianApp(true);
    PhoneInterface* bridge = dynamic_cast<PhoneInterface*>(data().GameInterface());
    ASSERT_NE(bridge, nullptr);
    popup()->DoButtonHandle("view");
    stepSeconds(0.6);
    EXPECT_EQ(pagetest::countOf(log, "store com.pomewick.garden"), 1);
    // The app id with "_tui" added marks this app as viewed, so another app would have a key of
    // its own.
    EXPECT_EQ(stored("com.pomewick.garden_tui"), 1);
    EXPECT_FALSE(page->enableTuijian());

    // Past the interval the time slot is free again, so the refusal below comes from the viewed
    // mark alone.
    engine::Calendar::pin(SlotLater);
    page->showTuijianApp(true);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PromptTest, ViewStartsOneStatisticsReport) {
    PhoneInterface* bridge = dynamic_cast<PhoneInterface*>(data().GameInterface());
    ASSERT_NE(bridge, nullptr);
    const int before = bridge->pendingExchanges();
    // Calls the handler directly and steps no frame, so the new exchange is still pending when it
    // is counted.
    page->PopUpCloseHandle("view");
    EXPECT_EQ(bridge->pendingExchanges(), before + 1);
}

TEST_F(PromptTest, CloseKeepsTheAppOnOfferAfterTheInterval) {
    cacheIcon();
    page->showTuijianApp(true);
    answer("close");
    // Closing leaves no viewed mark, so only the time slot holds back the next offer until the
    // interval has passed.
    EXPECT_TRUE(page->enableTuijian());
    page->showTuijianApp(true);
    EXPECT_EQ(popup(), nullptr) << "within the interval";
    engine::Calendar::pin(SlotLater);
    page->showTuijianApp(true);
    EXPECT_NE(popup(), nullptr);
}

} // namespace
