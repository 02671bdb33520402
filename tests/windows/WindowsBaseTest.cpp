/*
 * Checks the life of a window from Init through its animations to Dispose, and the bookkeeping of
 * ids behind it. Ordinary windows call Init with 0 and are given an id from a static free list,
 * which they return when disposed; fixed ids such as the tip's stay out of that list. The
 * animation tests run one table of cases twice, first in the phase each type belongs to, then in
 * the other phase, where it must be refused. RecordingWindow notes the hooks so that their order,
 * number and arguments can be compared.
 */
#include "windows/WindowsBase.h"

#include "engine/Log.h"
#include "windows/WindowTestSupport.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace windows_test {
namespace {

using windows::WindowsBase;
using AnimType = WindowsBase::AnimType;

// Records which hooks the animations called, with their arguments.
class RecordingWindow : public WindowsBase {
  public:
    void WindowsIn(const std::string& para) override { calls.push_back("in:" + para); }
    void WindowsOut(const std::string& Type) override { calls.push_back("out:" + Type); }
    std::vector<std::string> calls;
};

class WindowsBaseTest : public HeadlessTest {
  protected:
    RecordingWindow& window() { return make<RecordingWindow>("window"); }
    // More than one means an id was given back twice and could go to two windows at once; zero
    // means it is taken or is not an ordinary id.
    static int countOf(std::int32_t id) {
        const auto& ids = WindowsBase::freeIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
};

TEST_F(WindowsBaseTest, OrdinaryWindowTakesAFreeIdAndGivesItBackOnceHoweverOftenDisposed) {
    auto& w = window();
    const std::size_t freeBefore = WindowsBase::freeIds().size();
    // Show set to false opens the window without the opening animation, so no hook call gets in
    // the way.
    w.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
    const std::int32_t id = w.WinId();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, WindowsBase::OrdinaryIdCount);
    EXPECT_EQ(countOf(id), 0);
    EXPECT_EQ(WindowsBase::freeIds().size(), freeBefore - 1);
    EXPECT_TRUE(WindowsBase::ContainWindow(id));

    w.Dispose();
    // The second call must change nothing: the id would otherwise be listed twice.
    w.Dispose();
    world.step();
    EXPECT_EQ(countOf(id), 1);
    EXPECT_EQ(WindowsBase::freeIds().size(), freeBefore);
    EXPECT_FALSE(WindowsBase::ContainWindow(id));
}

TEST_F(WindowsBaseTest, FixedIdIsNeverPutIntoTheFreeList) {
    auto& w = window();
    w.Init(WindowsBase::TipWindow_Id, Corvel::Core::Utils::paramTable({{"Show", false}}));
    EXPECT_EQ(w.WinId(), WindowsBase::TipWindow_Id);
    EXPECT_TRUE(WindowsBase::ContainWindow(WindowsBase::TipWindow_Id));
    w.Dispose();
    EXPECT_EQ(countOf(WindowsBase::TipWindow_Id), 0);
    EXPECT_FALSE(WindowsBase::ContainWindow(WindowsBase::TipWindow_Id));
}

TEST_F(WindowsBaseTest, TwoOpenWindowsNeverShareAnId) {
    auto& a = window();
    auto& b = window();
    a.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
    b.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
    EXPECT_NE(a.WinId(), b.WinId());
    EXPECT_EQ(WindowsBase::GetWinNum(), 2);
}

TEST_F(WindowsBaseTest, DisposingAWindowThatWasNeverOpenedGivesBackNoId) {
    auto& open = window();
    open.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
    auto& never = window();
    never.Dispose();
    // The id of a window that was never opened is not known here, so the whole range is searched
    // for a double entry.
    for (std::int32_t id = 0; id < WindowsBase::OrdinaryIdCount; ++id) {
        EXPECT_LE(countOf(id), 1) << id;
    }
    // The open window must keep its id; had the other one given back the same number, it would be
    // listed as free.
    EXPECT_EQ(countOf(open.WinId()), 0);
}

TEST_F(WindowsBaseTest, RemoveWindowDisposesARegisteredWindowAndRefusesOthers) {
    auto& w = window();
    w.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
    const std::int32_t id = w.WinId();
    EXPECT_FALSE(WindowsBase::RemoveWindow(WindowsBase::TipWindow_Id));
    EXPECT_TRUE(WindowsBase::RemoveWindow(id));
    EXPECT_TRUE(w.deleted());
    EXPECT_FALSE(WindowsBase::RemoveWindow(id));
    EXPECT_EQ(WindowsBase::GetWinNum(), 0);
}

TEST_F(WindowsBaseTest, OpeningHookGetsTheShowParameter) {
    auto& w = window();
    w.Init(0, Corvel::Core::Utils::paramTable({{"ShowPara", "hello"}}));
    seconds(0.5);
    EXPECT_EQ(w.calls, std::vector<std::string>{"in:hello"});
}

// --- animations ------------------------------------------------------------------------------

struct AnimCase {
    // Also becomes part of the test name, so it holds letters and digits and is unique in the
    // table.
    std::string label;
    AnimType type;
    bool opening;
    WindowsBase::RegistrationPoint registration;
    engine::Vec3 endFlash; // Flash x, y the window ends at
    float endScale;
};

// Test lists and logs name a case by its label rather than by its bytes.
void PrintTo(const AnimCase& c, std::ostream* out) {
    *out << c.label;
}

class WindowAnimationTest : public WindowsBaseTest, public ::testing::WithParamInterface<AnimCase> {};

constexpr float StartX = 240;
constexpr float StartY = 400;

TEST_P(WindowAnimationTest, ReachesItsEndStateAndCallsItsHookByName) {
    const AnimCase& c = GetParam();
    auto& w = window();
    // Anchor, position and type are all set before Init or HideWindow starts the animation that
    // uses them.
    w.setRegistrationpoint(c.registration);
    w.SetFlashPostion(StartX, StartY);
    if (c.opening) {
        w.setWinInAnimType(c.type);
        w.Init(0, Corvel::Core::Utils::paramTable({{"ShowPara", "p"}}));
    } else {
        w.setWinOutAnimType(c.type);
        w.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
        w.HideWindow("bye");
    }
    world.step();
    EXPECT_TRUE(w.calls.empty()) << "hook before the animation ended";
    seconds(0.6);
    // Comparing the whole list also proves that the hook ran once and the other phase's hook did
    // not run.
    EXPECT_EQ(w.calls, std::vector<std::string>{c.opening ? "in:p" : "out:bye"});
    EXPECT_NEAR(w.x(), c.endFlash.x, 0.01f);
    EXPECT_NEAR(w.y(), c.endFlash.y, 0.01f);
    EXPECT_NEAR(w.sceneObject().localScale().x, c.endScale, 1e-4f);
}

std::string caseLabel(const ::testing::TestParamInfo<AnimCase>& test) {
    return test.param.label;
}

using RP = WindowsBase::RegistrationPoint;
// Opening types end at the start position with scale 1. Of the closing ones, sideways moves end
// 720 out either way for a centre registration but 480 for a left one, 240 less; the upward move
// changes y alone, from 400 to -800; the scaling types stay in place and end at scale 0 or 2.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, WindowAnimationTest,
    ::testing::Values(
        AnimCase{
            "ScaleFromSmallToBig", AnimType::ScaleFrom_SmallToBig, true, RP::center, {StartX, StartY}, 1},
        AnimCase{
            "MoveFromRightToLeft", AnimType::MoveFrom_RightToLeft, true, RP::center, {StartX, StartY}, 1},
        AnimCase{
            "MoveFromTopToButtom", AnimType::MoveFrom_TopToButtom, true, RP::center, {StartX, StartY}, 1},
        AnimCase{
            "ScaleFromBigToSmall", AnimType::ScaleFrom_BigToSmall, false, RP::center, {StartX, StartY}, 0},
        AnimCase{
            "MoveToLeftToRightCentre", AnimType::MoveTo_LeftToRight, false, RP::center, {720, StartY}, 1},
        AnimCase{"MoveToLeftToRightLeft", AnimType::MoveTo_LeftToRight, false, RP::left, {480, StartY}, 1},
        AnimCase{
            "MoveToRightToLeftCentre", AnimType::MoveTo_RightToLeft, false, RP::center, {-720, StartY}, 1},
        AnimCase{"MoveToRightToLeftLeft", AnimType::MoveTo_RightToLeft, false, RP::left, {-480, StartY}, 1},
        AnimCase{"MoveToButtomToTop", AnimType::MoveTo_ButtomToTop, false, RP::center, {StartX, -800}, 1},
        AnimCase{"FadeToZeroAndScaleToBiger",
                 AnimType::FadeToZeroAndScaleToBiger,
                 false,
                 RP::center,
                 {StartX, StartY},
                 2}),
    caseLabel);

TEST_P(WindowAnimationTest, TheTypeUsedInTheOtherPhaseIsRefusedAndNoHookRuns) {
    const AnimCase& c = GetParam();
    engine::LogCapture log;
    auto& w = window();
    if (c.opening) {
        w.setWinOutAnimType(c.type);
        w.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
        w.HideWindow("bye");
    } else {
        w.setWinInAnimType(c.type);
        w.Init(0, {});
    }
    seconds(1);
    EXPECT_TRUE(w.calls.empty());
    // Both phases log the same text.
    EXPECT_TRUE(log.contains("animation in type not defined"));
    // A refused animation leaves the window registered, since neither its hook nor its disposal is
    // reached.
    EXPECT_TRUE(WindowsBase::ContainWindow(&w));
}

TEST_F(WindowsBaseTest, DefaultCloseWaitsItsDelayBeforeShrinking) {
    auto& w = window();
    w.Init(0, Corvel::Core::Utils::paramTable({{"Show", false}}));
    w.HideWindow("x");
    seconds(0.05);
    // No closing type was set, so this is the default: at 0.05 seconds it has not begun to shrink,
    // by 0.55 it has ended and called its hook.
    EXPECT_FLOAT_EQ(w.sceneObject().localScale().x, 1);
    seconds(0.5);
    EXPECT_EQ(w.calls, std::vector<std::string>{"out:x"});
}

} // namespace
} // namespace windows_test
