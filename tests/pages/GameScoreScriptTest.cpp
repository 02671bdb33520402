/*
 * Checks which digits a score display shows and where it puts them. The fixture builds a display
 * from art-free digit templates, fills in its settings and runs init. Tests then feed it numbers
 * through setNumber and read NumList back, either as text through shown or as x positions. Slot 0
 * is the ones digit, so the list runs from right to left on screen.
 */
#include "pages/GameScoreScript.h"

#include "core/display/DisplayObject.h"
#include "pages/Num.h"
#include "windows/WindowTestSupport.h"

#include <string>
#include <vector>

namespace windows_test {
namespace {

using game::GameScoreScript;
using game::Num;

// Digit sprites without art: plain display objects, one per digit.
std::vector<Num::DigitTemplate> plainDigits() {
    std::vector<Num::DigitTemplate> digits;
    for (int d = 0; d <= 9; ++d) {
        // The digit is captured by value because the factory runs after the loop variable is gone.
        digits.emplace_back([d](engine::World& world) -> Corvel::Core::Display::DisplayObject& {
            return world.create("digit" + std::to_string(d))
                .addComponent<Corvel::Core::Display::DisplayObject>();
        });
    }
    return digits;
}

class ScoreDisplayTest : public HeadlessTest {
  protected:
    // Settings go in before init, which already shows currentScore, so a later change to this
    // order would make init work from defaults.
    GameScoreScript& display(int wei, bool showAll, std::string align = "center", int initial = 0) {
        auto& d = make<GameScoreScript>("display");
        d.num = engine::Template<Num>([](engine::World& w) -> Num& {
            auto& slot = w.create("Num").addComponent<Num>();
            slot.ScoreNum = plainDigits();
            return slot;
        });
        d.Name = "ScoreNum";
        d.wei = wei;
        d.showAll = showAll;
        d.align = std::move(align);
        d.numWidth = 0.2f; // 20 px pitch after init
        d.currentScore = initial;
        d.init();
        return d;
    }

    // What the display shows, highest slot first, visible slots only.
    static std::string shown(const GameScoreScript& d) {
        // Reading from the back puts the highest digit first: slots holding 5, 0, 1 give "105".
        // Hidden slots are skipped, so whatever digit they still hold does not matter.
        std::string text;
        for (auto it = d.NumList.rbegin(); it != d.NumList.rend(); ++it) {
            if ((*it)->visible()) {
                text += std::to_string((*it)->currentNum);
            }
        }
        return text;
    }
};

struct NumberCase {
    std::string label;
    int wei;
    bool showAll;
    // Several values in a row matter because the slots live on between calls, and a digit left
    // over from the previous number would show up in the text.
    std::vector<int> sequence; // setNumber calls in order
    std::string expected;
};

// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.label;
}

class SetNumberTest : public ScoreDisplayTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SetNumberTest, ShowsTheDigitsItShould) {
    const NumberCase& c = GetParam();
    auto& d = display(c.wei, c.showAll);
    for (int value : c.sequence) {
        d.setNumber(value);
    }
    EXPECT_EQ(shown(d), c.expected);
}

// The label becomes part of the test name, so it must be unique within the suite and hold no
// spaces or punctuation.
std::string numberLabel(const ::testing::TestParamInfo<NumberCase>& test) {
    return test.param.label;
}

// With showAll set, the number is padded to wei digits, so 7 at wei 3 reads "007". Without it only
// the needed slots show. A number longer than wei keeps its low digits: 1234 at wei 2 reads "34".
INSTANTIATE_TEST_SUITE_P(Cases, SetNumberTest,
                         ::testing::Values(NumberCase{"ZeroAlone", 4, false, {0}, "0"},
                                           NumberCase{"ZeroWithLeadingZeros", 2, true, {0}, "00"},
                                           NumberCase{"SecondsTenToNine", 2, true, {10, 9}, "09"},
                                           NumberCase{"MiddleZeroAfterGrowing", 4, false, {95, 105}, "105"},
                                           NumberCase{"ShrinkingDropsDigits", 4, false, {105, 5}, "5"},
                                           NumberCase{"CrossingAHundred", 4, false, {99, 100}, "100"},
                                           NumberCase{"DigitsBeyondWeiAreCut", 2, false, {1234}, "34"},
                                           NumberCase{"ShrinkingWithLeadingZeros", 3, true, {250, 7}, "007"}),
                         numberLabel);

struct PlacementCase {
    std::string label;
    std::string align;
    int value;
    // Only as many slots as listed here are compared, so positions of hidden slots are left open.
    std::vector<float> x; // slot 0 (ones, the rightmost digit) first
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.label;
}

class PlacementTest : public ScoreDisplayTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PlacesTheShownSlots) {
    const PlacementCase& c = GetParam();
    auto& d = display(4, false, c.align);
    d.setNumber(c.value);
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_FLOAT_EQ(d.NumList[i]->x(), c.x[i]) << "slot " << i;
    }
}

std::string placementLabel(const ::testing::TestParamInfo<PlacementCase>& test) {
    return test.param.label;
}

// At a pitch of 20, centring puts slot i of n at ((n - 1) / 2 - i) * 20, so 105 gives 20, 0, -20.
// Left alignment starts the number at 0, with the first digit's centre half a pitch in at 10.
// Right alignment ends it at 0, with the ones digit at -10.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest,
                         ::testing::Values(PlacementCase{"OneDigitCentred", "center", 5, {0}},
                                           PlacementCase{"TwoDigitsCentred", "center", 42, {10, -10}},
                                           PlacementCase{"ThreeDigitsCentred", "center", 105, {20, 0, -20}},
                                           PlacementCase{"LeftAligned", "left", 42, {30, 10}},
                                           PlacementCase{"RightAligned", "right", 42, {-10, -30}}),
                         placementLabel);

// The ones digit stands at 20 while 105 is shown, so it has to move back when the other two
// disappear.
TEST_F(ScoreDisplayTest, ShrinkingToOneDigitCentresItAtZero) {
    auto& d = display(4, false);
    d.setNumber(105);
    d.setNumber(5);
    EXPECT_FLOAT_EQ(d.NumList[0]->x(), 0);
    EXPECT_EQ(shown(d), "5");
}

TEST_F(ScoreDisplayTest, InitShowsTheTemplateValue) {
    auto& d = display(3, false, "center", 42);
    EXPECT_EQ(shown(d), "42");
}

} // namespace
} // namespace windows_test
