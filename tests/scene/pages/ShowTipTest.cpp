/*
 * Calls ShowTip on the current page of a started stage and looks into TipContainer, the holder the
 * banner is put in. A second banner is refused while one is showing and accepted once the first
 * has gone.
 */
#include "core/display/DisplayObjectContainer.h"
#include "engine/Log.h"
#include "scene/pages/PageTestSupport.h"
#include "windows/Tip.h"

namespace pagetest {
namespace {

class ShowTip : public StageTest {
  protected:
    void SetUp() override {
        buildScene();
        // The page manager, and with it the current page, exists only after this first step.
        step();
    }
    int tipsShown() {
        auto* holder = currentPage()->TipContainer.get();
        return holder ? holder->numChildren() : 0;
    }
};

TEST_F(ShowTip, PutsTheBannerInAHolderOfThePage) {
    currentPage()->ShowTip("font1", "Highscore,new Record!");
    auto* holder = currentPage()->TipContainer.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->sceneObject().name(), "TipContainer");
    EXPECT_EQ(holder->parent(), currentPage());
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_NE(dynamic_cast<Corvel::Core::Window::Tip*>(holder->getChildAt(0)), nullptr);
}

TEST_F(ShowTip, OneBannerAtATime) {
    currentPage()->ShowTip("font1", "First");
    // Capturing starts after the first banner, so the logged refusal can come only from the second
    // call.
    engine::LogCapture captured;
    currentPage()->ShowTip("font1", "Second");
    EXPECT_TRUE(captured.contains("error=ShowTip==="));
    EXPECT_EQ(tipsShown(), 1);

    // Opening, 1.3 s on show and closing: gone after about 2.2 s, and a new one may come.
    stepSeconds(2.5);
    EXPECT_EQ(tipsShown(), 0);
    currentPage()->ShowTip("font1", "Third");
    EXPECT_EQ(tipsShown(), 1);
}

} // namespace
} // namespace pagetest
