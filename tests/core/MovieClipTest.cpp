/*
 * Runs sprite-sheet clips, and sets of clips, in a stepped engine world and checks which frame
 * shows, when completion is announced and where frame scripts are sent. A fixture puts a clip with
 * a renderer on the stage; a test then calls init, registers listeners or scripts, starts playback
 * and steps the world while collecting each change of frame. Frames count from 1, and a forward
 * clip that has not begun stands at 0, so after play() its list opens with 1. The last test drives
 * a set whose frames are whole child sprites.
 */
#include "core/display/MovieClip.h"
#include "FrameworkTestSupport.h"
#include "core/display/MovieClips.h"
#include "core/events/EventData.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework_test;
using Corvel::Core::Display::MovieClip;
using Corvel::Core::Display::MovieClips;
using Corvel::Core::Display::Sprite;
using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::EventData;
using Corvel::Core::Utils::paramTable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Answers frame scripts by writing their names down.
class ScriptReceiver : public engine::Component {
  public:
    // Keeps a reference, not a copy, so the vector has to outlive the calls made to this
    // component.
    explicit ScriptReceiver(std::vector<std::string>& journal) : calls(journal) {}
    bool call(std::string_view name, const engine::Value& arg) override {
        // Returning true marks the script as answered. Names without the "On" prefix go on to the
        // base class.
        if (name.starts_with("On")) {
            calls.emplace_back(name);
            return true;
        }
        return Component::call(name, arg);
    }

  private:
    std::vector<std::string>& calls;
};

class MovieClipTest : public FrameworkTest {
  protected:
    MovieClip& makeClip() {
        MovieClip& clip = make<MovieClip>("clip");
        // The renderer has to be there for material(), which finds it through its Renderer base
        // and reads the texture offset and scale from it.
        clip.sceneObject().addComponent<engine::SpriteRenderer>();
        stage->addChild(&clip, true);
        return clip;
    }

    engine::Material& material(MovieClip& clip) {
        return clip.sceneObject().getComponent<engine::Renderer>()->mainMaterial();
    }

    // The frames shown while stepping, one entry per change; stops early once the clip is gone.
    std::vector<int> shownFrames(MovieClip& clip, int engineFrames) {
        // The clip may dispose itself during a step, after which the plain reference must not be
        // touched. The Ref turns false at that point and ends the loop.
        engine::Ref<MovieClip> ref(&clip);
        std::vector<int> frames;
        // Starting from the current frame means a frame already on show is not listed: after
        // gotoAndPlay(2) on three frames the list is just 3.
        int last = clip.currentFrame();
        for (int i = 0; i < engineFrames && ref; ++i) {
            world.step();
            // Checked again after the step, because that step may be the one that removed the
            // clip.
            if (ref && ref->currentFrame() != last) {
                last = ref->currentFrame();
                frames.push_back(last);
            }
        }
        return frames;
    }

    void listenForCompletion(MovieClip& clip) {
        clip.addEventListener(MovieClip::MOVIE_COMPLETED,
                              DataEventHandlerFunction::bind(&completion, &Completion::on));
    }

    // Keeps the data of each completion event, so a test can check both how many came and what
    // they carried.
    struct Completion {
        std::vector<engine::Value> payloads;
        void on(Event& event) { payloads.push_back(event.data()); }
    } completion;
};

// The list ends at 9 although the sheet has 10 cells: frame 10 is reached and its script runs, but
// the clip is gone before that step returns. The disposal also takes it off the stage, and no
// MOVIE_COMPLETED is sent on this path.
TEST_F(MovieClipTest, SelfDisposingSheetShowsEveryFrameAndDisposesItselfWithTheLast) {
    std::vector<std::string> called;
    stage->sceneObject().addComponent<ScriptReceiver>(called);
    MovieClip& clip = makeClip();
    engine::Ref<MovieClip> ref(&clip);
    clip.init(2, 5, true, false);
    clip.addScriptAtFrame(10, "OnLastFrame");
    listenForCompletion(clip);
    clip.play();

    EXPECT_THAT(shownFrames(clip, 60), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_THAT(called, ElementsAre("OnLastFrame"));
    EXPECT_FALSE(ref);
    EXPECT_THAT(completion.payloads, IsEmpty());
    EXPECT_EQ(stage->numChildren(), 0);
}

// Cells are numbered along a row first. With index = frame - 1, the offset is (index % cols /
// cols, index / cols / rows) using a whole-number row, and the scale is (1 / cols, 1 / rows).
// Frame 6 of 2 x 5 has index 5, so column 0 and row 1, giving offset (0, 0.5) and scale (0.2,
// 0.5).
struct SheetCase {
    int rows, cols, frame;
    engine::Vec2 offset, scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SheetCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << "frame " << c.frame << " of " << c.rows << " x " << c.cols;
}

class SheetCellTest : public MovieClipTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetCellTest, FrameSelectsItsCellAlongTheRows) {
    const SheetCase& c = GetParam();
    MovieClip& clip = makeClip();
    clip.init(c.rows, c.cols, false, false);
    clip.gotoAndStop(c.frame);
    EXPECT_EQ(clip.currentFrame(), c.frame);
    EXPECT_NEAR(material(clip).textureOffset.x, c.offset.x, 1e-6f);
    EXPECT_NEAR(material(clip).textureOffset.y, c.offset.y, 1e-6f);
    EXPECT_EQ(material(clip).textureScale, c.scale);
}

// The cases take the corners of the 2 x 5 sheet, including the step from frame 5 to frame 6 where
// the row changes, plus a single-row sheet whose vertical scale stays 1.
INSTANTIATE_TEST_SUITE_P(Cells, SheetCellTest,
                         ::testing::Values(SheetCase{1, 2, 2, {0.5f, 0}, {0.5f, 1}},
                                           SheetCase{2, 5, 1, {0, 0}, {0.2f, 0.5f}},
                                           SheetCase{2, 5, 5, {0.8f, 0}, {0.2f, 0.5f}},
                                           SheetCase{2, 5, 6, {0, 0.5f}, {0.2f, 0.5f}},
                                           SheetCase{2, 5, 10, {0.8f, 0.5f}, {0.2f, 0.5f}}));

// Zero and negative numbers are refused with the same message as numbers past the end. The clip is
// parked on frame 2 first, so a wrongly accepted jump would show in both the frame and the offset.
TEST_F(MovieClipTest, GotoAndStopOutsideTheFramesLogsAndKeepsTheFrame) {
    MovieClip& clip = makeClip();
    clip.init(1, 2, false, false);
    clip.gotoAndStop(2);
    for (int frame : {0, 3, -1}) {
        // A new capture for each value keeps the expectation at exactly one line per refused jump.
        engine::LogCapture log;
        clip.gotoAndStop(frame);
        EXPECT_THAT(log.lines(), ElementsAre("Error===frame>totalFrames")) << frame;
        EXPECT_EQ(clip.currentFrame(), 2);
        EXPECT_NEAR(material(clip).textureOffset.x, 0.5f, 1e-6f);
    }
}

TEST_F(MovieClipTest, LoopingClipWrapsAndNeverCompletes) {
    MovieClip& clip = makeClip();
    clip.init(4, false, true);
    listenForCompletion(clip);
    clip.play();
    // After frame 4 comes frame 1 again. Twenty engine steps give nine changes, so the clip
    // advances more slowly than the world does.
    EXPECT_THAT(shownFrames(clip, 20), ElementsAre(1, 2, 3, 4, 1, 2, 3, 4, 1));
    EXPECT_THAT(completion.payloads, IsEmpty());
}

TEST_F(MovieClipTest, PlayAndStopAtFrameShowsTheRangeAndStopsWithoutCompleting) {
    MovieClip& clip = makeClip();
    clip.init(2, 5, false, false);
    listenForCompletion(clip);
    clip.playAndStopAtFrame(2, 5);
    // Both ends of the range are shown. That 2 is listed means the call itself had not shown it
    // yet, unlike gotoAndPlay, which moves to its frame at once.
    EXPECT_THAT(shownFrames(clip, 60), ElementsAre(2, 3, 4, 5));
    EXPECT_FALSE(clip.isFrameRunning());
    EXPECT_THAT(completion.payloads, IsEmpty());
}

TEST_F(MovieClipTest, BackAndStopAtFrameRunsBackwards) {
    MovieClip& clip = makeClip();
    clip.init(2, 5, false, false);
    // A start above the end is stepped downwards, again with both ends shown.
    clip.backAndStopAtFrame(8, 3);
    EXPECT_THAT(shownFrames(clip, 60), ElementsAre(8, 7, 6, 5, 4, 3));
    EXPECT_FALSE(clip.isFrameRunning());
}

// One way to finish a clip: the parameters handed to init, and whether the completion event is
// then expected to carry the "_moviecompletedata" entry or an empty value.
struct CompletionCase {
    const char* name;
    engine::Value para;
    bool carriesData;
};

void PrintTo(const CompletionCase& c, std::ostream* out) {
    *out << c.name;
}

// Gives the cases readable test names. GoogleTest accepts only letters, digits and underscores
// here, and the names must be unique within the suite.
std::string caseName(const ::testing::TestParamInfo<CompletionCase>& param) {
    return param.param.name;
}

class MovieCompletionTest : public MovieClipTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(MovieCompletionTest, FinishingClipSendsOneCompletion) {
    MovieClip& clip = makeClip();
    clip.init(1, 3, false, false, GetParam().para);
    listenForCompletion(clip);
    clip.play();
    EXPECT_THAT(shownFrames(clip, 40), ElementsAre(1, 2, 3));
    // An ASSERT, since the lines below index the first payload.
    ASSERT_EQ(completion.payloads.size(), 1u);
    if (GetParam().carriesData) {
        EXPECT_EQ(EventData::from(completion.payloads[0]).data.asString(), "burst");
    } else {
        EXPECT_TRUE(completion.payloads[0].isEmpty());
    }
    // Finished, it stays on its last frame until played again.
    clip.gotoAndPlay(2);
    // Frame 2 is already on show when the stepping begins, so only 3 is listed. Reaching the end a
    // second time sends a second completion.
    EXPECT_THAT(shownFrames(clip, 40), ElementsAre(3));
    EXPECT_EQ(completion.payloads.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, MovieCompletionTest,
    ::testing::Values(CompletionCase{"none", {}, false},
                      CompletionCase{"payload", paramTable({{"_moviecompletedata", "burst"}}), true}),
    caseName);

TEST_F(MovieClipTest, ReversedClipPlaysFromItsLastFrameDownToTheFirst) {
    MovieClip& clip = makeClip();
    clip.init(1, 5, false, false, paramTable({{"reverse", true}}));
    listenForCompletion(clip);
    // A reversed clip stands on its last frame straight after init, before play(), which is why 5
    // is missing from the lists below. For such a clip playFromBegin() goes back to frame 5, not
    // to 1.
    EXPECT_EQ(clip.currentFrame(), 5);
    clip.play();
    EXPECT_THAT(shownFrames(clip, 40), ElementsAre(4, 3, 2, 1));
    EXPECT_EQ(completion.payloads.size(), 1u);
    clip.playFromBegin();
    EXPECT_EQ(clip.currentFrame(), 5);
    EXPECT_THAT(shownFrames(clip, 40), ElementsAre(4, 3, 2, 1));
    EXPECT_EQ(completion.payloads.size(), 2u);
}

// With "start" set, init alone sets the clip going. The later jump to 7 stops it, and 20 more
// steps bring no change.
TEST_F(MovieClipTest, StartParameterPlaysAtOnceAndGotoAndStopHalts) {
    MovieClip& clip = makeClip();
    clip.init(10, false, false, paramTable({{"start", true}}));
    EXPECT_THAT(shownFrames(clip, 6), ElementsAre(1, 2));
    clip.gotoAndStop(7);
    EXPECT_FALSE(clip.isFrameRunning());
    EXPECT_THAT(shownFrames(clip, 20), IsEmpty());
    EXPECT_EQ(clip.currentFrame(), 7);
}

TEST_F(MovieClipTest, LabelsNameFrames) {
    MovieClip& clip = makeClip();
    clip.init(10, false, false);
    clip.AddFrameNameAtFrame("burst", 4);
    // Giving a label a second time moves it, so "burst" now means frame 8 and no longer 4.
    clip.AddFrameNameAtFrame("burst", 8);
    clip.gotoAndStop("burst");
    EXPECT_EQ(clip.currentFrame(), 8);
    // An unknown label leaves the clip where it is.
    clip.gotoAndStop("missing");
    EXPECT_EQ(clip.currentFrame(), 8);
    clip.AddFrameNameAtFrame("tail", 9);
    clip.gotoAndPlay("tail");
    EXPECT_EQ(clip.currentFrame(), 9);
    EXPECT_THAT(shownFrames(clip, 20), ElementsAre(10));
}

// The step is held as a pointer to member, so one test body covers both directions. On ten frames,
// next from 10 gives 1 and previous from 1 gives 10.
struct StepCase {
    int from;
    void (MovieClip::*step)();
    int expected;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << "frame " << c.from << " to " << c.expected;
}

class FrameStepTest : public MovieClipTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FrameStepTest, NextAndPrevWrapAround) {
    MovieClip& clip = makeClip();
    clip.init(2, 5, false, false);
    clip.gotoAndStop(GetParam().from);
    (clip.*GetParam().step)();
    EXPECT_EQ(clip.currentFrame(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameStepTest,
                         ::testing::Values(StepCase{3, &MovieClip::nextFrame, 4},
                                           StepCase{10, &MovieClip::nextFrame, 1},
                                           StepCase{3, &MovieClip::prevFrame, 2},
                                           StepCase{1, &MovieClip::prevFrame, 10}));

TEST_F(MovieClipTest, FrameScriptsCallTheParentOrTheChosenTarget) {
    std::vector<std::string> onStage, onTarget;
    stage->sceneObject().addComponent<ScriptReceiver>(onStage);
    MovieClip& clip = makeClip();
    clip.init(4, false, false);
    clip.addScriptAtFrame(2, "OnTwoFirst");
    // A frame holds one script: this replaces the one above, and "OnTwoFirst" is never called.
    clip.addScriptAtFrame(2, "OnTwo");
    clip.addScriptAtFrame(3, "OnThree");
    clip.play();
    // Only the stepping matters here; the returned list is dropped.
    shownFrames(clip, 20);
    EXPECT_THAT(onStage, ElementsAre("OnTwo", "OnThree"));

    auto& target = world.create("target");
    target.addComponent<ScriptReceiver>(onTarget);
    clip.setMovie_handle_target(&target);
    // A jump runs the script of the frame it lands on, just as playback does. With a target set,
    // the call goes there in place of the parent, so the stage's list stays at two.
    clip.gotoAndStop(3);
    EXPECT_THAT(onTarget, ElementsAre("OnThree"));
    EXPECT_EQ(onStage.size(), 2u);
}

TEST_F(MovieClipTest, FrameScriptNobodyAnswersIsLogged) {
    MovieClip& clip = makeClip();
    clip.init(4, false, false);
    // No receiver is added in this test, so the call goes unanswered and the log has to name the
    // script.
    clip.addScriptAtFrame(2, "Missing");
    engine::LogCapture log;
    clip.gotoAndStop(2);
    EXPECT_TRUE(log.contains("Missing"));
}

TEST_F(MovieClipTest, StartDelayKeepsTheClipHiddenButCounting) {
    MovieClip& clip = makeClip();
    clip.init(2, 5, false, false, paramTable({{"delay", 0.5f}, {"start", true}}));
    const auto& renderer = *clip.sceneObject().getComponent<engine::Renderer>();
    // The delay of 0.5 s is 30 steps at 60 per second. Through all of them the renderer is off and
    // the frame stays 0.
    steps(30);
    EXPECT_FALSE(renderer.enabled());
    EXPECT_EQ(clip.currentFrame(), 0);
    steps(12);
    EXPECT_TRUE(renderer.enabled());
    // Only a lower bound, as the exact frame reached after the delay is not what is tested.
    EXPECT_GE(clip.currentFrame(), 1);
}

TEST_F(MovieClipTest, LoopingSelfDisposingClipWarnsAndKeepsLooping) {
    // Capturing starts before init, because the warning is logged there and not by play().
    engine::LogCapture log;
    MovieClip& clip = makeClip();
    engine::Ref<MovieClip> ref(&clip);
    // Looping and self-disposal exclude each other, and looping wins: the clip outlives its last
    // frame.
    clip.init(10, true, true);
    EXPECT_TRUE(log.contains("error===para loop first the dSelf"));
    clip.play();
    const auto frames = shownFrames(clip, 60);
    EXPECT_TRUE(ref);
    // Guards the indexing below. Entries 0 to 9 hold frames 1 to 10, so entries 10 and 20 each
    // begin a new round.
    ASSERT_GT(frames.size(), 20u);
    EXPECT_EQ(frames[10], 1);
    EXPECT_EQ(frames[20], 1);
}

class MovieClipsTest : public FrameworkTest {};

TEST_F(MovieClipsTest, ShowsOneChildPerFrameAndRestartsClipFrames) {
    auto& set = make<MovieClips>("set");
    stage->addChild(&set, true);
    for (const char* name : {"idle", "burst"}) {
        // The factory is stored and outlives this pass of the loop, so it copies the name pointer;
        // the string literal behind it lasts for the whole program.
        set.movieClips_link.emplace_back([name](engine::World& w) -> Sprite& {
            auto& object = w.create(name);
            if (std::string_view(name) == "burst") {
                // Only "burst" is a clip with frames of its own, while "idle" is a plain sprite,
                // so the set is tested with both kinds of child.
                object.addComponent<MovieClip>().init(3, false, false);
                return *object.getComponent<MovieClip>();
            }
            return object.addComponent<Sprite>();
        });
    }
    set.Init(true);
    ASSERT_EQ(set.totalFrames(), 2);
    // Init builds the children but shows none of them until a frame is chosen.
    EXPECT_FALSE(set.moviesArr[0]->visible());
    EXPECT_FALSE(set.moviesArr[1]->visible());

    // Children can be chosen by name or by number from 1, so frame 1 is moviesArr[0]. Showing a
    // clip also starts it from its own frame 1, even though the set itself is told to stop.
    set.gotoAndStop("burst");
    auto* burst = dynamic_cast<MovieClip*>(set.currentClip());
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->visible());
    EXPECT_EQ(burst->currentFrame(), 1);
    EXPECT_TRUE(burst->isFrameRunning());

    set.gotoAndStop(1);
    EXPECT_TRUE(set.moviesArr[0]->visible());
    EXPECT_FALSE(burst->visible());
    // A child that is left is hidden and also stopped, so it does not play on unseen.
    EXPECT_FALSE(burst->isFrameRunning());

    engine::LogCapture log;
    set.gotoAndStop(3);
    EXPECT_THAT(log.lines(), ElementsAre("Error===frame>totalFrames"));
    EXPECT_EQ(set.currentFrame(), 1);
}

} // namespace
