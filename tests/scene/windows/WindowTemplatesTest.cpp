/*
 * Instantiates window and score display templates in a headless world and checks that the parts
 * their code relies on are attached. Some tests go on to use the result: the popup lays out rows,
 * the update view's nested spinner template is instantiated, and the score display starts
 * counting. A missing reference or a short art list fails here, not at its first use in a window.
 */
#include "scene/WindowTemplates.h"

#include "pages/GameScoreScript.h"
#include "pages/Num.h"
#include "pages/NumEffect.h"
#include "windows/LoadView.h"
#include "windows/Popup.h"
#include "windows/PopupRows.h"
#include "windows/Tip.h"
#include "windows/UpdateView.h"
#include "windows/WindowTestSupport.h"

namespace windows_test {
namespace {

class WindowTemplatesTest : public HeadlessTest {};

TEST_F(WindowTemplatesTest, TipComesWithItsThreePiecesAndTextHolder) {
    auto& tip = scene::tipTemplate().instantiate(world);
    EXPECT_TRUE(tip.leftObj);
    EXPECT_TRUE(tip.centerObj);
    EXPECT_TRUE(tip.rightObj);
    EXPECT_TRUE(tip.Text);
}

TEST_F(WindowTemplatesTest, PopupRowsHaveTheArtThePromptsUse) {
    auto& popup = scene::popupTemplate().instantiate(world);
    stage->addChild(&popup);
    popup.Init({{0, 2, "", ""}, {1, 1, "", ""}, {2, 3, "a", ""}, {2, 0, "b", ""}, {3, 2, "c", ""}});
    // A title of 72, a message of 60 and three buttons of 70 pixels.
    EXPECT_FLOAT_EQ(popup.init_y, 342);
    ASSERT_EQ(popup.ObjAry.size(), 5u);
    // The least sizes follow from the second number of the rows above, used as an index: title 2
    // needs three entries, message 1 needs two and button 3 needs four.
    EXPECT_GE(popup.ObjAry[0]->title.size(), 3u);
    EXPECT_GE(popup.ObjAry[1]->message.size(), 2u);
    auto* button = dynamic_cast<windows::PopupButtonRow*>(popup.ObjAry[2].get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->ButtonBG);
    EXPECT_GE(button->title.size(), 4u);
    EXPECT_GT(popup.ObjAry[0]->numChildren(), 0) << "title art cloned";
}

TEST_F(WindowTemplatesTest, UpdateViewCarriesItsSpinner) {
    auto& view = scene::updateViewTemplate().instantiate(world);
    EXPECT_TRUE(view.Bg);
    EXPECT_TRUE(view.UpdateTxt);
    // Asserted, not just expected, because the next line instantiates through this link.
    ASSERT_TRUE(static_cast<bool>(view.Loading_Link));
    EXPECT_TRUE(view.Loading_Link.instantiate(world).Load_mc);
}

TEST_F(WindowTemplatesTest, ScoreDisplayCountsWithItsDigitSet) {
    scene::ScoreDisplayLayout layout;
    layout.Name = "HighNum";
    layout.wei = 3;
    layout.effect = scene::ScoreDisplayLayout::Effect::Counting;
    auto& display = scene::scoreDisplayTemplate(layout).instantiate(world);
    display.init();
    ASSERT_EQ(display.NumList.size(), 3u);
    // Each of the three places holds ten entries, one for each decimal digit.
    EXPECT_EQ(display.NumList[0]->NumberArray.size(), 10u);
    display.TweenToNumber(20, Corvel::Core::Utils::paramTable({{"addNum", 5}}));
    // The tween's name tells which effect the layout selected.
    EXPECT_EQ(display.NumTween->Name, "ChangeTweenNum");
}

} // namespace
} // namespace windows_test
