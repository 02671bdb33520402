/*
 * Steps a world at 60 frames a second and checks in which frame a Timer sends TIMER and
 * TIMER_COMPLETE. A test creates a timer, calls init with type, period, repeat count and optional
 * parameters, attaches the recording sink, starts the timer and steps. The sink notes frames
 * relative to the latest start, so expected numbers are periods times 60. Beyond plain loops the
 * tests cover eased progress, start delays, stop, reset and disposal from a handler.
 */
#include "core/utils/Timer.h"
#include "FrameworkTestSupport.h"
#include "core/display/Sprite.h"
#include "core/events/TimerEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework_test;
using Corvel::Core::Display::Sprite;
using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::TimerEvent;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::Timer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One timer event: its name and the engine frame (counted from the start) it came in.
struct Heard {
    std::string name;
    long long frame;
    float percent;
    // Percent is left out of the comparison; the progress test checks it separately with a
    // tolerance.
    friend bool operator==(const Heard& a, const Heard& b) { return a.name == b.name && a.frame == b.frame; }
    friend void PrintTo(const Heard& h, std::ostream* os) { *os << h.name << "@" << h.frame; }
};

class TimerTest : public FrameworkTest {
  protected:
    Timer& makeTimer() {
        Timer& timer = make<Timer>("timer");
        stage->addChild(&timer, true);
        // One step passes before the timer is handed out, so the tests start it in a world that is
        // already running.
        world.step();
        return timer;
    }

    // Records TIMER and TIMER_COMPLETE with the frame since `startFrame`.
    void record(Timer& timer) {
        for (std::string_view name : {TimerEvent::TIMER, TimerEvent::TIMER_COMPLETE}) {
            timer.addEventListener(name, DataEventHandlerFunction::bind(&sink, &Sink::onEvent));
        }
    }

    // Moves the zero point on each start. After a restart the frames count from 0 again, while
    // events heard earlier keep their old numbers.
    void startNow(Timer& timer) {
        sink.startFrame = world.frameCount();
        timer.start();
    }

    struct Sink {
        engine::World* world;
        long long startFrame = 0;
        std::vector<Heard> events;
        void onEvent(Event& event) {
            const auto para = TimerEvent::from(event.data()).TimePara;
            // The -1 marks an event without a Percent entry, which keeps it apart from a real
            // progress of 0.
            events.push_back({event.name(), world->frameCount() - startFrame, para["Percent"].asFloat(-1)});
        }
    } sink{&world, 0, {}};
};

struct LoopCase {
    float delay;
    int repeatCount;
    int framesToRun;
    std::vector<Heard> expected;
};

void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << "delay " << c.delay << ", repeats " << c.repeatCount << ", frames " << c.framesToRun;
}

class TimerLoopTest : public TimerTest, public ::testing::WithParamInterface<LoopCase> {};

// At 60 frames a second, a period of d seconds is 60 d frames.
TEST_P(TimerLoopTest, TicksEveryPeriodAndCompletesInsteadOfTheLastTick) {
    // The final period sends TIMER_COMPLETE in place of TIMER, not in addition: 1 s with 3 repeats
    // gives ticks at 60 and 120 and completion at 180.
    const LoopCase& c = GetParam();
    Timer& timer = makeTimer();
    timer.init(Timer::TIMER_LOOP_TIMES, c.delay, c.repeatCount);
    record(timer);
    startNow(timer);
    steps(c.framesToRun);
    EXPECT_EQ(sink.events, c.expected);
}

// A period of 0 does not fire several times at once but ticks once per frame, here in frames 1, 2
// and 3. The endless case never completes: 330 frames hold five full periods of 60.
INSTANTIATE_TEST_SUITE_P(
    Periods, TimerLoopTest,
    ::testing::Values(
        LoopCase{0.3f, 1, 60, {{"Timer_completed", 18, 0}}},
        LoopCase{1, 3, 300, {{"Timer", 60, 0}, {"Timer", 120, 0}, {"Timer_completed", 180, 0}}},
        LoopCase{
            1,
            Timer::TIMER_ENDLESS,
            330,
            {{"Timer", 60, 0}, {"Timer", 120, 0}, {"Timer", 180, 0}, {"Timer", 240, 0}, {"Timer", 300, 0}}},
        LoopCase{0, 3, 10, {{"Timer", 1, 0}, {"Timer", 2, 0}, {"Timer_completed", 3, 0}}}));

TEST_F(TimerTest, CompletedTimerStartedAgainCompletesAfterOneMorePeriod) {
    Timer& timer = makeTimer();
    timer.init(Timer::TIMER_LOOP_TIMES, 0.5f, 2);
    record(timer);
    startNow(timer);
    steps(90);
    ASSERT_THAT(sink.events, ElementsAre(Heard{"Timer", 30, 0}, Heard{"Timer_completed", 60, 0}));
    steps(30);
    startNow(timer);
    steps(40);
    // start() does not clear the count. It goes on from 2 to 3, which is already past the repeat
    // count, so the single new period ends in a completion after 30 frames.
    EXPECT_THAT(sink.events, ElementsAre(Heard{"Timer", 30, 0}, Heard{"Timer_completed", 60, 0},
                                         Heard{"Timer_completed", 30, 0}));
    EXPECT_EQ(timer.currentCount(), 3);
}

// The expected curve is a plain function pointer, which the lambdas below convert to because they
// capture nothing.
struct ProgressCase {
    Sprite::EaseType ease;
    float (*expected)(float p);
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << "ease type " << static_cast<int>(c.ease);
}

class TimerProgressTest : public TimerTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TimerProgressTest, ReportsTheEasedFractionEveryFrameThenCompletes) {
    Timer& timer = makeTimer();
    // The repeat count of 7 has no effect for this type: there is one loop of 0.5 s, or 30 frames.
    timer.init(Timer::TIMER_ONELOOP_UPDATE, 0.5f, 7,
               paramTable({{"timer_ease", static_cast<int>(GetParam().ease)}}));
    record(timer);
    startNow(timer);
    steps(40);

    // Frames 1 to 29 each send an update and frame 30 sends only the completion, making 30 events.
    // The ASSERT also protects the indexing below.
    ASSERT_EQ(sink.events.size(), 30u);
    for (int frame = 1; frame < 30; ++frame) {
        const Heard& h = sink.events[static_cast<std::size_t>(frame - 1)];
        EXPECT_EQ(h.name, "Timer");
        EXPECT_EQ(h.frame, frame);
        // The fraction is the eased share of the period. In frame 15 p is 0.5, which gives 0.5
        // without easing and 2 * 0.5 - 0.25 = 0.75 with easeOutQuad.
        EXPECT_NEAR(h.percent, GetParam().expected(static_cast<float>(frame) / 30.0f), 1e-5f) << frame;
    }
    EXPECT_EQ(sink.events.back(), (Heard{"Timer_completed", 30, 0}));
}

INSTANTIATE_TEST_SUITE_P(Eases, TimerProgressTest,
                         ::testing::Values(ProgressCase{Sprite::EaseType::none, [](float p) { return p; }},
                                           ProgressCase{Sprite::EaseType::easeOutQuad,
                                                        [](float p) { return 2 * p - p * p; }}));

TEST_F(TimerTest, ProgressGoesIntoTheCallersUpdateTable) {
    Timer& timer = makeTimer();
    // One table serves both events. The timer writes Percent into this very table, so the caller
    // sees it too, and the "owner" entry set here arrives with each event.
    auto shared = paramTable({{"owner", "window"}});
    timer.init(Timer::TIMER_ONELOOP_UPDATE, 0.5f, 1,
               paramTable({{"updatePara", shared}, {"completePara", shared}}));
    std::vector<std::string> owners;
    Scripted onTimer{
        {}, [&](Event& e) { owners.push_back(TimerEvent::from(e.data()).TimePara["owner"].asString()); }};
    timer.addEventListener(TimerEvent::TIMER, DataEventHandlerFunction::bind(&onTimer, &Scripted::runData));
    timer.addEventListener(TimerEvent::TIMER_COMPLETE,
                           DataEventHandlerFunction::bind(&onTimer, &Scripted::runData));
    timer.start();
    steps(3);
    EXPECT_GT(shared["Percent"].asFloat(), 0.0f);
    steps(40);
    // 29 updates and one completion, all carrying the caller's entry.
    EXPECT_EQ(owners.size(), 30u);
    EXPECT_EQ(owners.back(), "window");
}

TEST_F(TimerTest, StartDelayHoldsTheFirstPeriodBackUntilTheFrameAfterIt) {
    Timer& timer = makeTimer();
    timer.init(Timer::TIMER_LOOP_TIMES, 0.5f, 1, paramTable({{"delay", 1.0f}}));
    record(timer);
    startNow(timer);
    // 90 frames cover the 60 of the delay and the 30 of the period, yet nothing has come, because
    // the period starts one frame after the delay ends.
    steps(90);
    EXPECT_THAT(sink.events, IsEmpty());
    steps(10);
    // The delay ends in frame 60, the period begins in frame 61 and lasts 30 frames.
    EXPECT_THAT(sink.events, ElementsAre(Heard{"Timer_completed", 91, 0}));
}

TEST_F(TimerTest, StopKeepsTheElapsedPartOfThePeriod) {
    Timer& timer = makeTimer();
    timer.init(Timer::TIMER_LOOP_TIMES, 1, 1);
    record(timer);
    startNow(timer);
    // 24 frames are 0.4 s of the 1 s period.
    steps(24);
    timer.stop();
    EXPECT_FALSE(timer.running());
    // A stopped timer reports 0 left; the remaining 0.6 s shows only once it runs again.
    EXPECT_EQ(timer.GetTimerLeftTimes(), 0);
    steps(300);
    startNow(timer);
    EXPECT_NEAR(timer.GetTimerLeftTimes(), 0.6f, 1e-4f);
    steps(50);
    // The 300 frames spent stopped do not count, so completion comes after the remaining 36.
    EXPECT_THAT(sink.events, ElementsAre(Heard{"Timer_completed", 36, 0}));
}

// The period has not begun when the start delay has just ended; a pause then must not date it
// back to the start of the game.
TEST_F(TimerTest, StopRightAfterTheStartDelayRestartsWithAFullPeriod) {
    Timer& timer = makeTimer();
    timer.init(Timer::TIMER_LOOP_TIMES, 1, 1, paramTable({{"delay", 0.5f}}));
    record(timer);
    startNow(timer);
    steps(30);
    timer.stop();
    steps(120);
    startNow(timer);
    // The delay is not served again after the pause, and none of the pause counts towards the
    // period: nothing in 59 frames, completion in frame 60.
    steps(59);
    EXPECT_THAT(sink.events, IsEmpty());
    steps(10);
    EXPECT_THAT(sink.events, ElementsAre(Heard{"Timer_completed", 60, 0}));
}

TEST_F(TimerTest, ResetRewindsAndLeavesItStopped) {
    Timer& timer = makeTimer();
    timer.init(Timer::TIMER_LOOP_TIMES, 0.5f, Timer::TIMER_ENDLESS);
    record(timer);
    startNow(timer);
    // Ticks fall in frames 30 and 60, which leaves five frames of a third period.
    steps(65);
    ASSERT_EQ(timer.currentCount(), 2);
    timer.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 0);
    steps(100);
    EXPECT_EQ(sink.events.size(), 2u);
    startNow(timer);
    steps(31);
    EXPECT_EQ(timer.currentCount(), 1);
    // Reset drops those five frames as well as the count. Had they been kept, the first tick would
    // come in frame 25 and not 30.
    EXPECT_EQ(sink.events.back(), (Heard{"Timer", 30, 0}));
}

TEST_F(TimerTest, UnknownTypeIsSilent) {
    Timer& timer = makeTimer();
    // Type 3 is accepted without an error, but the timer sends nothing, although 30 frames would
    // hold five periods of 0.1 s.
    timer.init(3, 0.1f, 1);
    record(timer);
    startNow(timer);
    steps(30);
    EXPECT_THAT(sink.events, IsEmpty());
}

// Timers tick after every frame event of the frame, wherever they sit in the scene.
TEST_F(TimerTest, TicksAfterTheFrameEventsOfTheSameFrame) {
    Timer& timer = makeTimer();
    DisplayObjectContainer& later = make("later");
    // Added to the stage after the timer, so plain scene order would let the timer tick first.
    stage->addChild(&later, true);
    later.setFramespeed(0);
    std::vector<std::string> order;
    Scripted onFrame{[&] { order.push_back("frame"); }, {}};
    Scripted onTick{[&] { order.push_back("timer"); }, {}};
    later.addEventListener(Event::ENTER_FRAME, EventHandlerFunction::bind(&onFrame, &Scripted::run));
    timer.addEventListener(TimerEvent::TIMER, EventHandlerFunction::bind(&onTick, &Scripted::run));
    // A period of 0 ticks every frame, which gives each frame event exactly one tick to be
    // compared with.
    timer.init(Timer::TIMER_LOOP_TIMES, 0, Timer::TIMER_ENDLESS);
    timer.start();
    steps(3);
    EXPECT_THAT(order, ElementsAre("frame", "timer", "frame", "timer", "frame", "timer"));
}

// The handler runs while the timer is still sending its event, so Timer must cope with being
// disposed at that point. The Ref turning false, the empty stage and the single completion show
// that it is really gone and fires no more.
TEST_F(TimerTest, CompletionHandlerMayDisposeItsTimer) {
    Timer& timer = makeTimer();
    engine::Ref<Timer> ref(&timer);
    timer.init(Timer::TIMER_ONELOOP_UPDATE, 0.1f, 1);
    int completions = 0;
    Scripted onComplete{[&] {
                            ++completions;
                            ref->Dispose();
                        },
                        {}};
    timer.addEventListener(TimerEvent::TIMER_COMPLETE,
                           EventHandlerFunction::bind(&onComplete, &Scripted::run));
    timer.start();
    steps(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(stage->numChildren(), 0);
}

} // namespace
