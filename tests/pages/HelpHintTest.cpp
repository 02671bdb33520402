/*
 * Plays the hint animation of a seven-cell row on the world's clock and samples it at set moments
 * of one cycle. The fixture lays out the cells before calling start; stepTo then advances the
 * world, and xOf and alphaOf read the cells back.
 */
#include "pages/HelpHint.h"

#include "core/FrameworkTestSupport.h"
#include "core/display/DisplayObject.h"

#include <gtest/gtest.h>

namespace framework_test {
namespace {

using pages::HelpHint;

constexpr float Pitch = 50;
constexpr int Cells = 7;

class HelpHintTest : public FrameworkTest {
  protected:
    HelpHint& hint = make<HelpHint>("hint");

    void SetUp() override {
        hint.pitch = Pitch;
        for (int i = 0; i < Cells; ++i) {
            auto& cell = make<DisplayObject>("cell");
            hint.addChild(&cell, true);
            // Cells start at -175 to 125, half a cell left of centre, and the slide takes them to
            // -125 to 175.
            cell.SetFlashPostion((static_cast<float>(i) - 3.5f) * Pitch, 0);
            hint.cells.emplace_back(&cell);
        }
        hint.start();
    }

    // Takes an absolute clock time and may stop slightly past it, by less than one step.
    void stepTo(double seconds) {
        while (world.clock().now() < seconds) {
            world.step();
        }
    }
    float xOf(int i) const { return hint.cells[static_cast<std::size_t>(i)]->x(); }
    float alphaOf(int i) const { return hint.cells[static_cast<std::size_t>(i)]->alpha(); }
};

// The row slides one cell to the right, its left four burst, and it comes back to start over.
TEST_F(HelpHintTest, TheRowSlidesOneCellThenItsFirstFourBurstAndItStartsOver) {
    const double start = world.clock().now();
    stepTo(start + 0.3);
    EXPECT_FLOAT_EQ(xOf(1), -2.5f * Pitch);

    stepTo(start + 1.4);
    for (int i = 0; i < Cells; ++i) {
        EXPECT_FLOAT_EQ(xOf(i), (static_cast<float>(i) - 2.5f) * Pitch) << i;
    }
    stepTo(start + 2.0);
    for (int i = 0; i < Cells; ++i) {
        EXPECT_FLOAT_EQ(alphaOf(i), i < hint.groupSize ? 0.0f : 1.0f) << i;
    }

    // Cell 1 both slid and burst, so it shows that position and opacity are reset.
    stepTo(start + 2.7);
    EXPECT_FLOAT_EQ(xOf(1), -2.5f * Pitch);
    EXPECT_FLOAT_EQ(alphaOf(1), 1.0f);
}

} // namespace
} // namespace framework_test
