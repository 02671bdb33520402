/*
 * Runs the two number effects of a score display frame by frame in a headless world. The fixture
 * builds a display whose effect comes from a template, a test calls TweenToNumber, and stepping
 * the world then lets the effect change the value or the scale. ChangeTweenNum treats the number
 * as an amount to add in steps, whereas SaleTweenNum shows it at once and pulses the display.
 */
#include "game/ChangeTweenNum.h"
#include "game/SaleTweenNum.h"
#include "pages/GameScoreScript.h"
#include "windows/WindowTestSupport.h"

#include <algorithm>
#include <vector>

namespace windows_test {
namespace {

using game::GameScoreScript;
using game::NumEffect;

// Answers the counting tween's completion call.
class CompletionListener : public engine::Component {
  public:
    // Returning true reports the call as handled; other names go on to the base class.
    bool call(std::string_view name, const engine::Value& arg) override {
        if (name == "CountDone") {
            ++calls;
            return true;
        }
        return Component::call(name, arg);
    }
    int calls = 0;
};

// The concrete effect is fixed at compile time but handed out as a NumEffect, so one display
// fixture serves both effects. Each instantiation puts the effect on a new object.
template <class Effect> engine::Template<NumEffect> effectTemplate() {
    return engine::Template<NumEffect>(
        [](engine::World& world) -> NumEffect& { return world.create("effect").addComponent<Effect>(); });
}

// A display without digit slots: only its value and its scale are watched.
class NumTweenTest : public HeadlessTest {
  protected:
    template <class Effect> GameScoreScript& display() {
        auto& d = make<GameScoreScript>("display");
        d.wei = 0;
        d.Effect_Link = effectTemplate<Effect>();
        d.init();
        return d;
    }

    // Runs frames until the value stops changing for a second; returns the values seen.
    std::vector<int> countSteps(GameScoreScript& d) {
        // Each entry is the difference between the values of two frames, so the entries add up to
        // the total change since this call.
        std::vector<int> values;
        int last = d.currentScore;
        // The quiet limit must outlast the slowest counting interval, 0.2 s, or the loop would
        // stop between two steps. The 2000-frame cap ends a count that never settles.
        for (int frame = 0, quiet = 0; quiet < 60 && frame < 2000; ++frame) {
            world.step();
            if (d.currentScore != last) {
                values.push_back(d.currentScore - last);
                last = d.currentScore;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        return values;
    }
};

struct CountCase {
    std::string label;
    int amount;
    int addNum;
    int step;
    int steps;
    float interval;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CountCase.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.label;
}

class CountingTest : public NumTweenTest, public ::testing::WithParamInterface<CountCase> {};

// The step is set by the amount pending at the start and kept to the end: 300 with addNum 10 goes
// in ten steps of 30, even when only 30 remain. A small amount uses addNum itself, and an addNum
// of 0 behaves like 5.
TEST_P(CountingTest, AddsInStepsSizedByWhatIsPending) {
    const CountCase& c = GetParam();
    auto& d = display<game::ChangeTweenNum>();
    d.TweenToNumber(c.amount, Corvel::Core::Utils::paramTable({{"addNum", c.addNum}}));
    EXPECT_FLOAT_EQ(d.NumTween->framespeed(), c.interval);
    const std::vector<int> steps = countSteps(d);
    // One entry per step also shows that the value moves at most once a frame, even with the 0.01
    // s interval, which is shorter than a frame.
    EXPECT_EQ(steps, std::vector<int>(static_cast<std::size_t>(c.steps), c.step));
    EXPECT_EQ(d.currentScore, c.amount);
}

std::string countLabel(const ::testing::TestParamInfo<CountCase>& test) {
    return test.param.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, CountingTest,
                         ::testing::Values(CountCase{"Large", 300, 10, 30, 10, 0.01f},
                                           CountCase{"Small", 20, 5, 5, 4, 0.2f},
                                           CountCase{"Medium", 60, 5, 15, 4, 0.02f},
                                           CountCase{"DefaultStep", 20, 0, 5, 4, 0.2f}),
                         countLabel);

// Seven in steps of five is 5 and then 2: the last step is cut to what is left.
TEST_F(NumTweenTest, CountingNeverPassesTheFinalValue) {
    auto& d = display<game::ChangeTweenNum>();
    d.TweenToNumber(7, Corvel::Core::Utils::paramTable({{"addNum", 5}}));
    EXPECT_EQ(countSteps(d), (std::vector<int>{5, 2}));
}

TEST_F(NumTweenTest, ChangesWhileCountingAddToWhatIsPending) {
    auto& d = display<game::ChangeTweenNum>();
    d.TweenToNumber(20, Corvel::Core::Utils::paramTable({{"addNum", 5}}));
    steps(15);
    // Arrives before the first 20 is fully counted. The sum of 40 shows that the remainder is
    // neither dropped nor replaced.
    d.TweenToNumber(20, Corvel::Core::Utils::paramTable({{"addNum", 5}}));
    countSteps(d);
    EXPECT_EQ(d.currentScore, 40);
}

TEST_F(NumTweenTest, CountingCallsItsCallbackOnceWhenDone) {
    auto& target = world.create("target");
    auto& listener = target.addComponent<CompletionListener>();
    auto& d = display<game::ChangeTweenNum>();
    d.TweenToNumber(20, Corvel::Core::Utils::paramTable(
                            {{"addNum", 5}, {"callback", "CountDone"}, {"callbackTarget", &target}}));
    // The quiet second at the end of countSteps gives a repeated callback time to show up in the
    // count.
    countSteps(d);
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(NumTweenTest, CountingWaitsItsDelay) {
    auto& d = display<game::ChangeTweenNum>();
    d.TweenToNumber(300, Corvel::Core::Utils::paramTable({{"addNum", 10}, {"delay", 1.0f}}));
    seconds(0.9);
    EXPECT_EQ(d.currentScore, 0);
    seconds(0.5);
    EXPECT_GT(d.currentScore, 0);
}

TEST_F(NumTweenTest, PulseShowsTheValueAtOnceGrowsToOneAndAHalfAndSettlesBack) {
    auto& d = display<game::SaleTweenNum>();
    d.TweenToNumber(4);
    EXPECT_EQ(d.currentScore, 4);
    float largest = 0;
    int framesToLargest = 0;
    int framesToRest = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        world.step();
        const float s = d.sceneObject().localScale().x;
        if (s > largest) {
            largest = s;
            framesToLargest = frame;
        }
        // The scale is also 1 before the pulse starts, so rest counts only from two frames after
        // the latest maximum. The exact comparison works because the pulse ends on exactly 1.
        if (s == 1 && framesToRest == 0 && frame > framesToLargest + 1) {
            framesToRest = frame;
        }
    }
    EXPECT_NEAR(largest, 1.5f, 0.05f);
    // 0.3 s up and 0.3 s down on the 1/60 s clock (the clock of each half starts a frame late).
    EXPECT_NEAR(framesToLargest, 20, 2);
    EXPECT_NEAR(framesToRest, 40, 3);
    EXPECT_FLOAT_EQ(d.sceneObject().localScale().x, 1);
}

// The first pulse takes about 0.6 s and is over after a second, so a scale above 1.1 can only come
// from the second call, although the value did not change.
TEST_F(NumTweenTest, PulseGivenTheSameNumberPulsesAgain) {
    auto& d = display<game::SaleTweenNum>();
    d.TweenToNumber(4);
    seconds(1);
    d.TweenToNumber(4);
    seconds(0.2);
    EXPECT_GT(d.sceneObject().localScale().x, 1.1f);
}

} // namespace
} // namespace windows_test
