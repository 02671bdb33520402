/*
 * Drives the stage's startup and its public calls in a world with simulated time, and judges the
 * outcome mostly from a shared log of named events. A test builds the scene, runs frames, calls
 * the stage, then reads the log, the saved settings and the stage's own fields. Order matters:
 * settings that startup must see are stored before the scene is built, while game data that a case
 * wants to force is written after the first step. Decisions with several inputs are run from small
 * tables that carry the expected outcome beside the inputs.
 */
#include "core/display/Graphics.h"
#include "core/fonts/ImageText.h"
#include "data/publicMethods.h"
#include "scene/pages/PageTestSupport.h"
#include "windows/Popup.h"
#include "windows/Tip.h"
#include "windows/UpdateView.h"

using data::Constant;
using data::GameConfig;
using data::GameData;

namespace pagetest {
namespace {

class StageStartup : public StageTest {
  protected:
    // The cast gives null when the installed game interface is of another type. Callers use the
    // result unchecked, so they call this only after the scene has been built and stepped.
    RecordingBridge* bridge() {
        return dynamic_cast<RecordingBridge*>(GameData::getInstance().GameInterface());
    }
};

TEST_F(StageStartup, BuildsTheMenuDuringInitAndContactsTheServerOnlyAfterTheDelay) {
    buildScene();
    // The recording page has to be in place before the first step, because that step already
    // builds and shows the menu.
    useRecordingPage(GameConfig::MENU_INDEX, "menu");
    step();

    ASSERT_NE(stage->pageManager, nullptr);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::MENU_INDEX);
    // The bridge and the saved data before the widget, the widget before the first page, and
    // the menu shown in the same step it was built.
    EXPECT_LT(positionOf(log, "bridge.init"), positionOf(log, "flow.Init"));
    EXPECT_LT(positionOf(log, "flow.Init"), positionOf(log, "menu.OnInit"));
    // The + 1 demands adjacent entries, so nothing else may be logged between building the menu
    // and showing it.
    EXPECT_EQ(positionOf(log, "menu.OnInit") + 1, positionOf(log, "menu.OnShow"));
    EXPECT_EQ(store->getInt("logTime"), 1);
    EXPECT_EQ(countOf(log, "bridge.RequestGameData"), 0);
    EXPECT_NE(stage->DelayTimer, nullptr);
    EXPECT_EQ(stage->updateView_object, nullptr);

    // The timer is still set after the first step and gone after 0.4 s more, so the delay must end
    // inside that span.
    stepSeconds(0.4);
    EXPECT_EQ(countOf(log, "bridge.RequestGameData"), 1);
    EXPECT_EQ(stage->DelayTimer, nullptr);
    // An unregistered device sends the progress request only, not the configuration request.
    EXPECT_EQ(bridge()->pendingExchanges(), 0);
}

TEST_F(StageStartup, ARegisteredDeviceAsksForTheOnlineConfiguration) {
    // Stored before the scene is built so that startup finds it. This flag is what separates the
    // case from the unregistered device above.
    store->setInt("activate", 1);
    buildScene();
    step();
    // Up to the frame in which the delay ends; the request goes out in it.
    for (int frame = 0; frame < 60 && stage->DelayTimer; ++frame) {
        // Stepping one frame at a time stops right where the timer clears, while the request is
        // still counted as pending. The limit of 60 frames keeps a timer that never clears from
        // hanging the run; the assertion below then fails.
        step();
    }
    ASSERT_EQ(stage->DelayTimer, nullptr);
    EXPECT_EQ(countOf(log, "bridge.RequestGameData"), 0);
    EXPECT_EQ(bridge()->pendingExchanges(), 1);
}

TEST_F(StageStartup, TheBridgeIsCreatedOncePerProcess) {
    buildScene();
    step();
    // A second scene start in the same process keeps the bridge and the saved data.
    world = std::make_unique<engine::World>();
    // The new world comes with its own clock, so virtual time has to be switched on again before
    // any frame runs.
    world->clock().useVirtual(FrameSeconds);
    buildScene();
    step();
    // The log spans both starts. Two flow.Init entries prove that the second scene really started,
    // so the single bridge.init is not just the result of nothing having run.
    EXPECT_EQ(countOf(log, "bridge.init"), 1);
    EXPECT_EQ(store->getInt("logTime"), 1);
    EXPECT_EQ(countOf(log, "flow.Init"), 2);
}

// No step is run after building, so the page manager is still null. The three calls must neither
// fail on that nor create a manager themselves.
TEST_F(StageStartup, PageRequestsBeforeThePageManagerExistAreIgnored) {
    buildScene();
    stage->GoToPage(GameConfig::HELP_INDEX);
    stage->BackToPage(GameConfig::MENU_INDEX);
    stage->ChangeSceneComplete({});
    EXPECT_EQ(stage->pageManager, nullptr);
}

TEST_F(StageStartup, GetInstantiateObjectKnowsFiveTemplates) {
    buildScene();
    step();
    struct Case {
        std::string type;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*isRight)(engine::SceneObject&);
    };
    const std::vector<Case> cases{
        {"Object", [](engine::SceneObject& o) { return o.components().empty(); }},
        {"Font",
         [](engine::SceneObject& o) { return o.getComponent<Corvel::Core::Fonts::ImageText>() != nullptr; }},
        {"Tip",
         [](engine::SceneObject& o) { return o.getComponent<Corvel::Core::Window::Tip>() != nullptr; }},
        {"PopAd", [](engine::SceneObject& o) { return o.getComponent<windows::Popup>() != nullptr; }},
        {"Graphics",
         [](engine::SceneObject& o) { return o.getComponent<Corvel::Core::Display::Graphics>() != nullptr; }},
    };
    // The plain object is recognised by having no components, the other four by the one component
    // each must carry.
    for (const auto& c : cases) {
        engine::SceneObject* copy = stage->GetInstantiateObject(c.type);
        ASSERT_NE(copy, nullptr) << c.type;
        EXPECT_TRUE(c.isRight(*copy)) << c.type;
        EXPECT_NE(copy, stage->GetInstantiateObject(c.type)) << c.type << " must be a fresh copy";
    }
    // Differs from the known "Font" only in its first letter, so the lookup is case-sensitive. An
    // unmatched name gives null.
    EXPECT_EQ(stage->GetInstantiateObject("font"), nullptr);
    EXPECT_EQ(stage->GetInstantiateObject("Sound"), nullptr);
}

// In the table the view is due only when downloading is switched on and the local version is below
// the web version: 4 against 5 is due, 5 against 5 and 6 against 5 are not.
struct VersionCase {
    std::string name;
    bool needLoad;
    int local;
    int web;
    bool viewDue;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// the struct. Failure messages then show the case name.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelFileVersions : public StageTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LevelFileVersions, DecideWhetherTheUpdateViewIsShown) {
    buildScene();
    step();
    // Written after the startup step, so the case's values are the last ones set before the stage
    // is asked.
    GameData& data = GameData::getInstance();
    data.needloadWeb_Config = GetParam().needLoad;
    data.local_config_version = GetParam().local;
    data.web_config_version = GetParam().web;
    EXPECT_EQ(stage->levelFileUpdateDue(), GetParam().viewDue);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelFileVersions,
                         ::testing::Values(VersionCase{"SameVersion", true, 5, 5, false},
                                           VersionCase{"OlderLocal", true, 4, 5, true},
                                           VersionCase{"NoLocalFile", true, 0, 3, true},
                                           VersionCase{"NewerLocal", true, 6, 5, false},
                                           VersionCase{"DownloadSwitchedOff", false, 0, 5, false}),
                         CaseName{});

TEST_F(StageStartup, TheFirstStartShowsNoUpdateView) {
    buildScene();
    // Half a second is past the startup delay, which the first test sees end within 0.4 s. The
    // world is searched by name too, so a view that the field does not point to would also be
    // noticed.
    stepSeconds(0.5);
    EXPECT_EQ(stage->updateView_object, nullptr);
    EXPECT_EQ(world->find("UpdateView"), nullptr);
}

struct CompletionCase {
    std::string name;
    int success;
    int storedVersion;
};

void PrintTo(const CompletionCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelFileDownload : public StageTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(LevelFileDownload, RemovesTheViewAndStoresTheVersionOnlyOnSuccess) {
    buildScene();
    step();
    GameData& data = GameData::getInstance();
    data.local_config_version = 4;
    data.web_config_version = 5;
    stage->ShowloadConfigView();
    ASSERT_NE(stage->updateView_object, nullptr);
    // This reference turns null once its object is destroyed. It therefore shows that the view
    // itself is gone and not merely that the stage cleared its field.
    engine::Ref<Corvel::Core::Display::DisplayObject> view = stage->updateView_object;

    stage->loadConfigCompleted(GetParam().success);
    step();
    EXPECT_EQ(stage->updateView_object, nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(data.local_config_version, GetParam().storedVersion);
    // The 4 was put straight into the game data and not into the settings. After a failed download
    // the key is thus still unwritten and reads 0, while a success stores 5.
    EXPECT_EQ(store->getInt("local_config_version"), GetParam().success == 1 ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelFileDownload,
                         ::testing::Values(CompletionCase{"Downloaded", 1, 5},
                                           CompletionCase{"Failed", 0, 4}),
                         CaseName{});

TEST_F(StageStartup, LevelSelectPlaysOneClickAndStartsTheGamePageWithTheLevel) {
    buildScene();
    useRecordingPage(GameConfig::MAIN_INDEX, "game");
    step();
    // Drops the startup entries, so positions 0 and 1 below belong to the level selection alone.
    log.clear();

    stage->LevelSelectHandle(7);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "sound 1 on");
    EXPECT_EQ(log[1], "game.OnInit");
    // The game page is built within the call, but it is checked as the current page only after 0.6
    // s, when the page change has had time to finish.
    stepSeconds(0.6);
    EXPECT_EQ(manager().GAME_STATE, GameConfig::MAIN_INDEX);
    auto* shown = dynamic_cast<RecordingPage*>(currentPage());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->shownWith["LevelNum"].isInt());
    EXPECT_EQ(shown->shownWith["LevelNum"].asInt(), 7);
}

struct LeavingCase {
    std::string name;
    bool gemChange;
    bool newBestWaiting;
    enum class Event { FocusLost, FocusGained, Quit } event;
    bool uploads;
};

void PrintTo(const LeavingCase& c, std::ostream* out) {
    *out << c.name;
}

class LeavingTheApplication : public StageTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingTheApplication, UploadsOnlyWhenSomethingIsWaiting) {
    // Saved before the scene is built so that startup can load it; the expected upload entry
    // carries this score.
    store->setInt("HIGHSCORES_0", 900);
    buildScene();
    step();
    GameConfig::GEMCHANGE = GetParam().gemChange;
    GameData& data = GameData::getInstance();
    // The flag is kept per level mode, so the one for the current mode is set. An index outside
    // the container would throw here.
    data.CanSubmitToServer.at(static_cast<std::size_t>(data.levelMode_Index)) = GetParam().newBestWaiting;
    log.clear();

    switch (GetParam().event) {
    case LeavingCase::Event::FocusLost:
        world->notifyFocus(false);
        break;
    case LeavingCase::Event::FocusGained:
        world->notifyFocus(true);
        break;
    case LeavingCase::Event::Quit:
        world->notifyQuit();
        break;
    }
    EXPECT_EQ(countOf(log, "bridge.upload 900"), GetParam().uploads ? 1 : 0);
}

// An upload needs a waiting change and a leaving event together. With both flags set, gaining
// focus still uploads nothing, while quitting with a new best uploads once.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingTheApplication,
    ::testing::Values(LeavingCase{"NothingWaiting", false, false, LeavingCase::Event::FocusLost, false},
                      LeavingCase{"GemsChanged", true, false, LeavingCase::Event::FocusLost, true},
                      LeavingCase{"NewBestWaiting", false, true, LeavingCase::Event::FocusLost, true},
                      LeavingCase{"FocusGainedNeverUploads", true, true, LeavingCase::Event::FocusGained,
                                  false},
                      LeavingCase{"QuitWithNewBest", false, true, LeavingCase::Event::Quit, true},
                      LeavingCase{"QuitWithNothing", false, false, LeavingCase::Event::Quit, false}),
    CaseName{});

struct AdvertCase {
    std::string name;
    int platform;
    long forwarded;
};

void PrintTo(const AdvertCase& c, std::ostream* out) {
    *out << c.name;
}

class Adverts : public StageTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(Adverts, AreForwardedExceptOnIphone) {
    buildScene();
    step();
    // Changed after startup, so the three calls must look at the platform when they are made.
    GameConfig::Platform = GetParam().platform;
    log.clear();
    stage->ShowAd();
    stage->HideAd();
    stage->ShowInterstitial();
    EXPECT_EQ(countOf(log, "bridge.ShowAd"), GetParam().forwarded);
    EXPECT_EQ(countOf(log, "bridge.HideAd"), GetParam().forwarded);
    EXPECT_EQ(countOf(log, "bridge.ShowInterstitial"), GetParam().forwarded);
}

INSTANTIATE_TEST_SUITE_P(Cases, Adverts,
                         ::testing::Values(AdvertCase{"Android", Constant::ANDROID, 1},
                                           AdvertCase{"Iphone", Constant::IPHONE, 0}),
                         CaseName{});

} // namespace
} // namespace pagetest
