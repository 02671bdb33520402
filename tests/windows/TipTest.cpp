/*
 * Checks a tip window in a headless world: how its background follows the width of the text, how
 * long it holds its window id and when it shrinks away. The fixture makes the stage hand out a
 * text of fixed width; a test then builds a tip, calls Init and lets time pass.
 */
#include "windows/Tip.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/fonts/ImageText.h"
#include "windows/WindowTestSupport.h"

namespace windows_test {
namespace {

using Corvel::Core::Display::DisplayObject;
using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Window::Tip;
using windows::WindowsBase;

// A text that lays out as 200 pixels wide, whatever it says.
class FixedWidthText : public Corvel::Core::Fonts::ImageText {
  public:
    // The real layout is skipped, so the sizes expected below depend on no font.
    void Init(const std::string&, std::string_view, const Corvel::Core::Utils::ParamTable&) override {
        setFontWidth(200);
    }
};

class TipTest : public HeadlessTest {
  protected:
    TipTest() {
        stage->ImageText_link = engine::Template<Corvel::Core::Fonts::ImageText>(
            [](engine::World& w) -> Corvel::Core::Fonts::ImageText& {
                return w.create("text").addComponent<FixedWidthText>();
            });
        page = &make<DisplayObjectContainer>("page");
        stage->addChild(page);
    }

    Tip& tip() {
        auto& t = make<Tip>("Tip");
        // All four parts are wired up before Init, which fits the background pieces to the text.
        t.leftObj = &piece(t, "tip_left");
        t.centerObj = &piece(t, "tip_center");
        t.rightObj = &piece(t, "tip_right");
        t.Text = &world.create("Text", &t.sceneObject()).addComponent<DisplayObjectContainer>();
        page->addChild(&t);
        return t;
    }
    DisplayObject& piece(Tip& t, const std::string& name) {
        return world.create(name, &t.sceneObject()).addComponent<DisplayObject>();
    }

    DisplayObjectContainer* page = nullptr;
};

TEST_F(TipTest, BackgroundIsFittedToTheText) {
    auto& t = tip();
    t.Init("font2", "New high score!", {});
    EXPECT_FLOAT_EQ(t.centerObj->scaleX(), 20);
    // The ends sit evenly about the centre, 225 apart: the text's 200 and 25 more.
    EXPECT_FLOAT_EQ(t.leftObj->x(), -112.5f);
    EXPECT_FLOAT_EQ(t.rightObj->x(), 112.5f);
    EXPECT_FLOAT_EQ(t.leftObj->alpha(), 0.8f);
}

TEST_F(TipTest, HoldsTheTipIdForItsWholeLifeOfAboutTwoSeconds) {
    auto& t = tip();
    engine::Ref<Tip> ref(&t);
    t.Init("font2", "hello", {});
    EXPECT_EQ(t.WinId(), WindowsBase::TipWindow_Id);
    EXPECT_TRUE(WindowsBase::ContainWindow(WindowsBase::TipWindow_Id));
    seconds(2.0);
    EXPECT_TRUE(WindowsBase::ContainWindow(WindowsBase::TipWindow_Id)) << "gone before its closing animation";
    seconds(0.4);
    EXPECT_FALSE(WindowsBase::ContainWindow(WindowsBase::TipWindow_Id));
    EXPECT_FALSE(ref);
    // A fixed id must stay out of the pool for ordinary windows, or one of them could be given it.
    const auto& ids = WindowsBase::freeIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WindowsBase::TipWindow_Id), 0);
}

TEST_F(TipTest, ShrinksAwayOnlyAfterItsDisplayTime) {
    auto& t = tip();
    t.Init("font2", "hello", {});
    seconds(1.6);
    EXPECT_NEAR(t.sceneObject().localScale().x, 1, 1e-4);
    // By 2.1 seconds the closing animation is under way or done.
    seconds(0.5);
    EXPECT_LT(t.sceneObject().localScale().x, 0.95f);
}

} // namespace
} // namespace windows_test
