/*
 * Checks the view that downloads a newer level file, and the spinner it shows, in a headless world
 * without a network. A scripted reader parks the request and its callbacks in a slot owned by the
 * fixture. A test calls init, looks at that slot, fires completed or failed itself, and then
 * checks the stage, the view and the game data. The reader factory and the prefs are global, so
 * the fixture installs them on the way in and takes them out at the end.
 */
#include "windows/UpdateView.h"

#include "data/DataTestSupport.h"
#include "engine/io/Prefs.h"
#include "platform/StageGameData.h"
#include "tests/support/ScratchFolder.h"
#include "windows/FileReader.h"
#include "windows/LoadView.h"
#include "windows/WindowTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

using data::Constant;
using data::GameData;
using platform::StageGameData;

namespace windows_test {
namespace {

using ::testing::_;
using windows::FileReader;
using windows::FileRequest;

// A loader the test finishes by hand.
struct PendingRead {
    std::optional<FileRequest> request;
    FileReader::Callbacks callbacks;
};

// Never finishes a read by itself: the view stays in its loading state until the test runs a
// stored callback. A second read overwrites the first one's request and callbacks.
class ScriptedReader : public FileReader {
  public:
    explicit ScriptedReader(PendingRead& slot) : pending(slot) {}
    void read(const FileRequest& request, Callbacks callbacks) override {
        pending.request = request;
        pending.callbacks = std::move(callbacks);
    }
    std::shared_ptr<engine::Texture> texture() const override { return nullptr; }

  private:
    PendingRead& pending;
};

class UpdateViewTest : public HeadlessTest {
  protected:
    UpdateViewTest() : store(folder / "prefs.json") {
        GameData::usePrefs(&store);
        auto& data = GameData::getInstance();
        data.setGameInterface(&bridge);
        data.config_json_name = "levels.txt";
        // One behind the web version, so the outcome shows in the number: 5 after a success, still
        // 4 after a failure.
        data.local_config_version = 4;
        data.web_config_version = 5;
        windows::setFileReaderFactory(
            [this](engine::SceneObject&) { return std::make_unique<ScriptedReader>(pending); });

        view = &make<windows::UpdateView>("UpdateView");
        view->Loading_Link = engine::Template<windows::LoadView>([](engine::World& w) -> windows::LoadView& {
            return w.create("spinner").addComponent<windows::LoadView>();
        });
        stage->addChild(view, false);
        stage->updateView_object = view;
        stage->game = std::make_unique<StageGameData>();
    }
    // Runs before the members are destroyed, so neither the factory's captured fixture nor the
    // prefs pointer is left behind pointing at them.
    ~UpdateViewTest() override {
        windows::setFileReaderFactory(nullptr);
        GameData::usePrefs(nullptr);
    }

    // Declared before the store: members are built in this order and destroyed in reverse, so the
    // folder is there first and goes after the store.
    testsupport::ScratchFolder folder{"update-view"};
    engine::Prefs store;
    ::testing::NiceMock<datatest::MockBridge> bridge;
    PendingRead pending;
    windows::UpdateView* view = nullptr;
};

TEST_F(UpdateViewTest, DownloadsTheLevelFileWithInputBlocked) {
    view->init();
    EXPECT_FALSE(stage->mouseChildren());
    ASSERT_TRUE(pending.request);
    EXPECT_EQ(pending.request->FileName, "levels.txt");
    EXPECT_FALSE(pending.request->image);
    EXPECT_FALSE(pending.request->check);
    EXPECT_EQ(pending.request->Path, Constant::TxtServiceHost + GameData::getInstance().ConfigFilePath);
    // No callback has run, so passing frames alone must not give the input back.
    steps(10);
    EXPECT_FALSE(stage->mouseChildren());
}

TEST_F(UpdateViewTest, SuccessRestoresInputStoresTheVersionAndRemovesTheView) {
    view->init();
    // Taken before the read completes, as the view is deleted by then; the reference turns null
    // once the spinner is destroyed.
    engine::Ref<windows::LoadView> spinner = view->Loading_object;
    EXPECT_CALL(bridge, ShowWindows(_, _)).Times(0);
    pending.callbacks.completed("1|2|3");
    EXPECT_TRUE(stage->mouseChildren());
    EXPECT_TRUE(view->deleted());
    EXPECT_EQ(GameData::getInstance().local_config_version, 5);
    world.step();
    EXPECT_FALSE(spinner);
}

TEST_F(UpdateViewTest, FailureRestoresInputKeepsTheVersionAndTellsThePlayer) {
    view->init();
    EXPECT_CALL(bridge, ShowWindows("Network Error", "Please open the network to Update More game levels!"));
    pending.callbacks.failed();
    EXPECT_TRUE(stage->mouseChildren());
    EXPECT_TRUE(view->deleted());
    EXPECT_EQ(GameData::getInstance().local_config_version, 4);
}

TEST_F(UpdateViewTest, WithoutAnInstalledLoaderTheDownloadFailsInsteadOfBlockingForEver) {
    windows::setFileReaderFactory(nullptr);
    // Watches the view through a reference that turns null, because the steps below destroy it and
    // the raw pointer could not be tested.
    engine::Ref<windows::UpdateView> shown(view);
    view->init();
    // The failure does not come from inside init: input is blocked first and comes back within two
    // frames.
    EXPECT_FALSE(stage->mouseChildren());
    steps(2);
    EXPECT_TRUE(stage->mouseChildren());
    EXPECT_FALSE(shown);
}

class LoadViewTest : public HeadlessTest {};

TEST_F(LoadViewTest, SpinnerTurnsTwelveDegreesATickAndWrapsAfterAFullTurn) {
    auto& view = make<windows::LoadView>("LoadView");
    auto& mark =
        world.create("mark", &view.sceneObject()).addComponent<Corvel::Core::Display::DisplayObject>();
    view.Load_mc = &mark;
    view.init(0, -100);
    std::vector<std::int32_t> angles;
    for (int tick = 0; tick < 32; ++tick) {
        view.DoHandle();
        angles.push_back(view.angle);
    }
    // Tick n is at index n - 1, so index 28 is 29 * 12 = 348 and index 29 is a full 360. The next
    // tick gives 12, not 372.
    EXPECT_EQ(angles[0], 12);
    EXPECT_EQ(angles[28], 348);
    EXPECT_EQ(angles[29], 360);
    EXPECT_EQ(angles[30], 12);
    // 32 ticks are one turn of 30 and two more, so the mark stands at 2 * 12 = 24.
    EXPECT_FLOAT_EQ(mark.sceneObject().localRotation(), 24);
}

TEST_F(LoadViewTest, SpinnerTurnsOnItsFrameEvents) {
    auto& view = make<windows::LoadView>("LoadView");
    view.init(0, -100);
    seconds(0.5);
    EXPECT_GT(view.angle, 0);
}

} // namespace
} // namespace windows_test
