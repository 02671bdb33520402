/*
 * Checks how a popup stacks its rows, how a pressed button's name travels back to the page, and
 * what disposal leaves behind. The fixture supplies bare rows without art and a page that collects
 * the answers. Init() builds the rows from the linked templates, so the links are set before a
 * test calls it.
 */
#include "windows/Popup.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/events/MouseEvent.h"
#include "windows/PopupRows.h"
#include "windows/WindowTestSupport.h"

#include <vector>

namespace windows_test {
namespace {

using windows::poppara;
using windows::Popup;

// The page a popup reports to.
class AnsweringPage : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    bool call(std::string_view name, const engine::Value& arg) override {
        // Only the popup's answer is taken here; other calls go on to the base class.
        if (name == "PopUpCloseHandle") {
            answers.push_back(arg.asString());
            return true;
        }
        return DisplayObjectContainer::call(name, arg);
    }
    std::vector<std::string> answers;
};

template <class Row> engine::Template<Row> plainRow() {
    return engine::Template<Row>(
        [](engine::World& world) -> Row& { return world.create("row").template addComponent<Row>(); });
}

// Button rows carry a pressable background, as their templates do.
template <class Row> engine::Template<Row> buttonRow() {
    return engine::Template<Row>([](engine::World& world) -> Row& {
        auto& row = world.create("row").template addComponent<Row>();
        engine::SceneObject& buttonObject = world.create("ButtonBG", &row.sceneObject());
        auto& button = buttonObject.addComponent<Corvel::Core::Display::InteractiveObject>();
        // The press test sends its mouse event to this object, so a button row without it could
        // not be pressed.
        row.ButtonBG = &button;
        return row;
    });
}

class PopupTest : public HeadlessTest {
  protected:
    PopupTest() {
        page = &make<AnsweringPage>("page");
        popup = &make<Popup>("popup");
        popup->wintop_link = plainRow<windows::wintop>();
        popup->wintopMess_link = plainRow<windows::wintopMess>();
        popup->wincenterbutton_link = buttonRow<windows::wincenterbutton>();
        popup->winButtomButton_link = buttonRow<windows::winButtomButton>();
        page->addChild(popup);
        popup->SetRoot(page);
    }

    AnsweringPage* page = nullptr;
    Popup* popup = nullptr;
};

TEST_F(PopupTest, StackOfFiveRowsIsCentredOnThePopup) {
    popup->Init(
        {{0, 0, "", ""}, {1, 0, "", ""}, {2, 0, "rate", ""}, {2, 1, "later", ""}, {3, 2, "never", ""}});
    EXPECT_FLOAT_EQ(popup->init_y, 192);
    ASSERT_EQ(popup->ObjAry.size(), 5u);
    // The heights are 42 for the title, 40 for the message, 35 for each kind 2 button and 40 for
    // kind 3, together 192. Half of that above the centre puts the first row at -96, the next at
    // -96 + 42 = -54, and so on down to 56.
    const std::vector<float> expectedY{-96, -54, -14, 21, 56};
    for (std::size_t i = 0; i < expectedY.size(); ++i) {
        EXPECT_FLOAT_EQ(popup->ObjAry[i]->y(), expectedY[i]) << "row " << i;
        EXPECT_FLOAT_EQ(popup->ObjAry[i]->x(), -110) << "row " << i;
    }
    EXPECT_TRUE(windows::WindowsBase::ContainWindow(popup));
}

TEST_F(PopupTest, UnknownRowKindsAreSkipped) {
    popup->Init({{0, 0, "", ""}, {9, 0, "", ""}, {1, 0, "", ""}});
    EXPECT_EQ(popup->ObjAry.size(), 2u);
    // Kind 9 adds neither a row nor height: 42 + 40 = 82.
    EXPECT_FLOAT_EQ(popup->init_y, 82);
}

TEST_F(PopupTest, PressedButtonNameReachesThePageAfterTheClosingAnimation) {
    popup->Init({{0, 0, "", ""}, {2, 0, "rate", ""}, {3, 2, "never", ""}});
    seconds(0.5);
    auto* row = dynamic_cast<windows::PopupButtonRow*>(popup->ObjAry[2].get());
    ASSERT_NE(row, nullptr);
    row->ButtonBG->dispatchEvent(Corvel::Core::Events::MouseEvent::MOUSE_UP);
    world.step();
    // One frame after the press the page has heard nothing, because the answer waits for the
    // closing animation. It then arrives exactly once.
    EXPECT_TRUE(page->answers.empty());
    seconds(0.6);
    EXPECT_EQ(page->answers, std::vector<std::string>{"never"});
}

TEST_F(PopupTest, DisposeDisposesEveryRowAndLeavesTheRegistry) {
    popup->Init({{0, 0, "", ""}, {2, 0, "rate", ""}});
    // Rows and id are copied first, so the checks after Dispose() need neither the popup nor its
    // row list.
    std::vector<engine::Ref<windows::PopupRow>> rows = popup->ObjAry;
    const std::int32_t id = popup->WinId();
    popup->Dispose();
    for (auto& row : rows) {
        EXPECT_TRUE(row->deleted());
    }
    EXPECT_FALSE(windows::WindowsBase::ContainWindow(id));
    world.step();
    // The rows counted as deleted straight after Dispose(), but a reference to one turns empty
    // only once a frame has passed.
    EXPECT_FALSE(rows[0]);
}

} // namespace
} // namespace windows_test
