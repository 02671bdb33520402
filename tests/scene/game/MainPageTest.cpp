/*
 * Plays whole stretches of the game on the real page: a level cleared by drags, pause and resume,
 * time running out, cascades, dead boards, new records and bomb blasts. Moves come from the move
 * finder or from hand-made boards, go in as pointer drags, and are followed by settling until the
 * page takes input again. Results are read from the page's fields, from the sounds in the log and
 * from the store that keeps the best score. Hand-made boards must hold no group before the roll,
 * or the clears could not be put down to it.
 */
#include "GamePageTestSupport.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/utils/Timer.h"
#include "engine/haptics/Haptics.h"
#include "engine/io/Prefs.h"
#include "game/GameMission.h"
#include "game/LevelChear.h"
#include "game/Nomorewin.h"
#include "game/PausedWin.h"
#include "game/TimeOutWin.h"
#include "game/rules/GroupFinder.h"
#include "pages/GameScoreScript.h"
#include "windows/WindowsBase.h"

#include <vector>

using data::GameConfig;

namespace {

using namespace gametest;
using game::rules::CellCount;
using game::rules::HintObj;

// Where the windows' buttons stand: the windows open at the screen's centre.
constexpr engine::Vec2 PauseButton{420, 40};
constexpr engine::Vec2 ResumeButton{240, 350};
constexpr engine::Vec2 NextLevelButton{240, 440};
constexpr engine::Vec2 PlayAgainButton{240, 430};
constexpr engine::Vec2 SoundButton{52, 752};
// A window scales in (0.4 s); its answer comes 0.5 s after the press.
constexpr double WindowOpens = 0.6;
constexpr double WindowAnswers = 0.8;
// The game's one score board keeps its best under this key.
constexpr const char* BestScoreKey = "HIGHSCORES_0";

// Cells cleared at once, as a clearing step adds them to the meter.
bool noGroupOn(const Board& board) {
    // Grows the group around each cell in turn. A group is met once for each of its members, so
    // the first one of MIN_BLOCK cells or more settles the answer.
    for (int no = 1; no <= CellCount; ++no) {
        if (game::rules::findAdjacent(no, board, 0).size() >= game::rules::MIN_BLOCK) {
            return false;
        }
    }
    return true;
}

class GamePage : public GamePageTest {
  protected:
    // Plays the move finder's moves until the score has reached `atLeast`.
    void playUntilScore(int atLeast) {
        // The limit of 100 counts turns of the loop, including those that only step a frame, so a
        // page that stays paused ends the loop instead of hanging the test. Callers check the
        // score themselves.
        for (int moves = 0; page->score() < atLeast && moves < 100; ++moves) {
            settle();
            const std::optional<HintObj> move = game::rules::getHint(page->getBlocks());
            // There may be no move to play for the moment, or a window may have paused the game,
            // so one frame passes before looking again.
            if (!move || page->gamepause) {
                step();
                continue;
            }
            play(*move);
        }
        settle();
    }
    bool tipShown() const { return windows::WindowsBase::ContainWindow(windows::WindowsBase::TipWindow_Id); }
};

TEST_F(GamePage, OpensOnLevelOneWithADealtBoardAndTheClockRunning) {
    EXPECT_EQ(page->level(), 1);
    EXPECT_EQ(page->score(), 0);
    EXPECT_FALSE(page->gamepause);
    EXPECT_FLOAT_EQ(page->pointTarget, 110);
    EXPECT_TRUE(noGroupOn(page->getBlocks()));
    expectCellsMirrorTheTable();
    const int before = page->gameTimeNum;
    stepSeconds(2);
    EXPECT_EQ(page->gameTimeNum, before - 2);
}

TEST_F(GamePage, PlaysALevelToItsEndThroughRealDragsAndGoesOnToTheNext) {
    int moves = 0;
    // Only moves that were played count towards the 200. The level-cleared window ends the loop,
    // and each move played must raise the score, since the finder offers only moves that score.
    while (!page->LevelChearObject && moves < 200) {
        settle();
        const std::optional<HintObj> move = game::rules::getHint(page->getBlocks());
        if (page->gamepause || !move) {
            step();
            continue;
        }
        const int before = page->score();
        play(*move);
        EXPECT_GT(page->score(), before) << "move " << moves << " was refused";
        ++moves;
    }
    ASSERT_NE(page->LevelChearObject, nullptr);
    EXPECT_TRUE(page->gamepause);
    EXPECT_FALSE(page->board->visible());
    EXPECT_EQ(sounds(GameConfig::LevelChearClip), 1);
    // The time bonus went into the score, and the score into the saved best.
    const int bonus = page->timebonus();
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(page->LevelChearObject->TimeBounsNum->currentScore, bonus);
    // The page's score already includes the bonus here, so the saved best must equal the total and
    // not the score from before the bonus.
    EXPECT_EQ(store->getInt(BestScoreKey), page->score());

    const int score = page->score();
    stepSeconds(WindowOpens);
    tap(NextLevelButton.x, NextLevelButton.y);
    stepSeconds(WindowAnswers);
    EXPECT_EQ(page->LevelChearObject, nullptr);
    EXPECT_EQ(page->level(), 2);
    EXPECT_FLOAT_EQ(page->pointTarget, 118);
    // Going on to the next level keeps the score but starts the meter near zero and the clock at
    // 90. The 0.8 s wait leaves only about 0.3 s after the window's answer, too little for the
    // clock to lose a second.
    EXPECT_EQ(page->score(), score);
    EXPECT_FALSE(page->gamepause);
    EXPECT_TRUE(page->board->visible());
    EXPECT_LT(page->point(), 1.0f);
    EXPECT_EQ(page->gameTimeNum, 90);
    settle();
    expectCellsMirrorTheTable();
}

TEST_F(GamePage, PauseFreezesTheMeterTheBonusAndTheClockUntilResumed) {
    // A meter of 40 is well above zero and well below the target of 110, so it can be seen to fall
    // without ending the level.
    page->arrangeLevel(1, 40, page->timebonus());
    stepSeconds(1);
    tap(PauseButton.x, PauseButton.y);
    ASSERT_NE(page->PausedWin_object, nullptr);
    const float point = page->point();
    const int bonus = page->timebonus();
    const int seconds = page->gameTimeNum;
    const float bar = page->GameMission_Object->prevPer;
    stepSeconds(5);
    EXPECT_FLOAT_EQ(page->point(), point);
    EXPECT_EQ(page->timebonus(), bonus);
    EXPECT_EQ(page->gameTimeNum, seconds);
    EXPECT_FLOAT_EQ(page->GameMission_Object->prevPer, bar);
    // A second press on the pause button while its window is open changes nothing.
    const auto* window = page->PausedWin_object.get();
    // The window is compared by address, so closing it and opening a new one would fail as well.
    tap(PauseButton.x, PauseButton.y);
    EXPECT_EQ(page->PausedWin_object.get(), window);

    tap(ResumeButton.x, ResumeButton.y);
    stepSeconds(WindowAnswers);
    EXPECT_EQ(page->PausedWin_object, nullptr);
    EXPECT_FALSE(page->gamepause);
    // Once resumed, the meter and bonus must fall again, and the clock must have lost exactly two
    // seconds since the pause, with none of the five paused ones charged.
    stepSeconds(2.05);
    EXPECT_LT(page->point(), point);
    EXPECT_LT(page->timebonus(), bonus);
    EXPECT_EQ(page->gameTimeNum, seconds - 2);
}

TEST_F(GamePage, TimeRunsOutAndPlayAgainStartsOverAtLevelOneWithTheBestSaved) {
    playUntilScore(1);
    const int score = page->score();
    ASSERT_GT(score, 0);
    // Longer than the 90 s of a level, so the clock reaches zero whatever time the first move
    // took.
    stepSeconds(92);
    ASSERT_NE(page->TimeOutWin_Object, nullptr);
    EXPECT_EQ(page->gameTimeNum, 0);
    EXPECT_TRUE(page->gamepause);
    EXPECT_FALSE(page->board->visible());
    EXPECT_EQ(sounds(GameConfig::GameOverClip), 1);
    EXPECT_EQ(sounds(GameConfig::HurryUpClip), 10);

    tap(PlayAgainButton.x, PlayAgainButton.y);
    stepSeconds(WindowAnswers);
    EXPECT_EQ(page->TimeOutWin_Object, nullptr);
    EXPECT_EQ(page->level(), 1);
    EXPECT_EQ(page->score(), 0);
    EXPECT_EQ(page->gameTimeNum, 90);
    EXPECT_FALSE(page->gamepause);
    EXPECT_TRUE(page->board->visible());
    // The new game resets the score to 0, but the best in the store must keep the score of the
    // game that ended.
    EXPECT_EQ(store->getInt(BestScoreKey), score);

    // The score display starts over too: the next points count up from zero.
    playUntilScore(1);
    // The display counts up to the score over time, so it gets two seconds before the two are
    // compared.
    stepSeconds(2);
    EXPECT_EQ(page->ScoreNum->currentScore, page->score());
}

TEST_F(GamePage, TheLevelAfterNineIsNineAgain) {
    // A meter of 200 is past level nine's target. Targets grow by 8 a level from 110, so level
    // nine needs 110 + 8 * 8 = 174.
    page->arrangeLevel(9, 200, page->timebonus());
    stepSeconds(0.2);
    ASSERT_NE(page->LevelChearObject, nullptr);
    stepSeconds(WindowOpens);
    tap(NextLevelButton.x, NextLevelButton.y);
    stepSeconds(WindowAnswers);
    EXPECT_EQ(page->level(), 9);
    EXPECT_FLOAT_EQ(page->pointTarget, 174);
    EXPECT_EQ(page->playColor, 6);
}

TEST_F(GamePage, AClearThatMakesANewGroupCascadesUntilAPassFindsNothing) {
    // Rolling row 6 right by one lines up four 2s; once they burst, column 1 drops and its
    // 3s, split by the burst cell, make a second group.
    const std::string board = "4 5 1 4 5 1 4\n"
                              "1 4 5 1 4 5 1\n"
                              "3 1 4 5 1 4 5\n"
                              "3 5 1 4 5 1 4\n"
                              "3 4 5 1 4 5 1\n"
                              "2 2 2 5 1 4 2\n"
                              "3 1 4 5 1 4 5\n";
    ASSERT_TRUE(noGroupOn(*Board::fromText(board)));
    stepSeconds(0.2);
    setBoard(board);
    // Row 6 turns from 2 2 2 5 1 4 2 into 2 2 2 2 5 1 4. Column 1 then reads 4 1 3 3 3 2 3 from
    // the top, and losing its 2 brings the four 3s together in rows 4 to 7.
    drag(game::rules::cellNumber(6, 1), Dir::R, 1);
    ASSERT_TRUE(page->disposeInfo.has_value());
    settle();
    // Two groups of four are certain, eight cells in all. The bounds are minimums because the
    // cells that fill the gaps may form further groups.
    EXPECT_GE(page->score(), 80);
    EXPECT_GE(sounds(GameConfig::BombClip), 2);
    EXPECT_EQ(sounds(GameConfig::DropClip), sounds(GameConfig::BombClip));
    EXPECT_FALSE(page->disposeInfo.has_value());
    EXPECT_TRUE(noGroupOn(page->getBlocks()));
    EXPECT_GE(page->point(), 8.0f);
    expectCellsMirrorTheTable();
}

TEST_F(GamePage, ACascadeWaitsForThePauseToEndBeforeItsNextPass) {
    const std::string board = "4 5 1 4 5 1 4\n"
                              "1 4 5 1 4 5 1\n"
                              "3 1 4 5 1 4 5\n"
                              "3 5 1 4 5 1 4\n"
                              "3 4 5 1 4 5 1\n"
                              "2 2 2 5 1 4 2\n"
                              "3 1 4 5 1 4 5\n";
    stepSeconds(0.2);
    setBoard(board);
    drag(game::rules::cellNumber(6, 1), Dir::R, 1);
    // The pause comes one frame after the release, when the first pass has already begun. That
    // pass may finish its burst and drop, but the waiting 3s must not burst until the game
    // resumes, so disposeInfo stays set.
    page->PausedHandle();
    stepSeconds(3);
    EXPECT_EQ(sounds(GameConfig::BombClip), 1);
    EXPECT_EQ(sounds(GameConfig::DropClip), 1);
    EXPECT_TRUE(page->disposeInfo.has_value());
    page->PausedWin_out("resume");
    settle();
    EXPECT_GE(sounds(GameConfig::BombClip), 2);
}

// No roll of any row or column makes four: colours run diagonally in five.
std::string deadBoard() {
    // Row 1 comes out as 4512345 and row 2 as 1234512: the colour moves on by one across and by
    // two down, so no two neighbours match.
    std::string text;
    for (int row = 1; row <= 7; ++row) {
        for (int col = 1; col <= 7; ++col) {
            text.push_back(static_cast<char>('1' + (2 * row + col) % 5));
        }
        text.push_back('\n');
    }
    return text;
}

TEST_F(GamePage, ADeadBoardShowsTheNoMoveWindowThenDealsAgainAtTheSameLevel) {
    ASSERT_FALSE(game::rules::getHint(*Board::fromText(deadBoard())).has_value());
    stepSeconds(3);
    setBoard(deadBoard());
    const int seconds = page->gameTimeNum;
    // The board was swapped without a move, so it is the page's own check on a later frame that
    // has to find it dead.
    step(4);
    ASSERT_NE(page->NomorewinObject, nullptr);
    EXPECT_EQ(sounds(GameConfig::NoMoreClip), 1);
    EXPECT_TRUE(page->gamepause);
    // The window closes by itself and no tap is sent. The new deal must keep the level, and the
    // clock must not lose a second to the window.
    stepSeconds(1.6);
    EXPECT_EQ(page->NomorewinObject, nullptr);
    EXPECT_FALSE(page->gamepause);
    EXPECT_EQ(page->level(), 1);
    EXPECT_EQ(page->gameTimeNum, seconds);
    EXPECT_NE(page->getBlocks(), *Board::fromText(deadBoard()));
    EXPECT_TRUE(noGroupOn(page->getBlocks()));
    expectCellsMirrorTheTable();
}

TEST_F(GamePage, TheFirstTickOnADeadBoardOpensTheNoMoveWindowAndALiveOneDoesNot) {
    settle();
    // The handler is called directly, so the window's presence depends on this one call. The live
    // board comes first because the dead one leaves the window open.
    page->TimeEnterFrame();
    EXPECT_EQ(page->NomorewinObject, nullptr);

    setBoard(deadBoard());
    EXPECT_FALSE(page->movable());
    page->TimeEnterFrame();
    EXPECT_NE(page->NomorewinObject, nullptr);
}

struct RecordCase {
    const char* name;
    int savedBest;
    bool tipOnFirstBest;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class NewRecordTip : public GamePage, public ::testing::WithParamInterface<RecordCase> {
  protected:
    void SetUp() override {
        // The best must be in the store before the page is built, since the page takes its earlier
        // best from there.
        store->setInt(BestScoreKey, GetParam().savedBest);
        GamePage::SetUp();
        stepSeconds(3);
    }
};

TEST_P(NewRecordTip, ShowsOnlyTheFirstNewBestOfThePageLifeAndOnlyOverAnEarlierBest) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(page->highScores(), c.savedBest);
    ASSERT_FALSE(tipShown());
    // Beats the best by 40 in both cases, to 70 or to 40. The record is noted either way, but the
    // tip needs an earlier best above zero.
    page->setScore(c.savedBest + 40);
    EXPECT_EQ(tipShown(), c.tipOnFirstBest);
    EXPECT_TRUE(page->newRecord);
    EXPECT_EQ(page->highScores(), c.savedBest + 40);
    // Gives the first tip time to go away, so that a tip found below could only be a new one.
    stepSeconds(3);
    page->setScore(page->score() + 500);
    EXPECT_FALSE(tipShown());
    // Starting over in the same page life does not bring the tip back.
    page->setScore(0);
    // The score falls to zero and then passes the best again, which is a new record but not the
    // first of this page life.
    page->setScore(page->highScores() + 10);
    EXPECT_FALSE(tipShown());
}

INSTANTIATE_TEST_SUITE_P(Bests, NewRecordTip,
                         ::testing::Values(RecordCase{"EarlierBest", 30, true},
                                           RecordCase{"NoEarlierBest", 0, false}),
                         pagetest::CaseName{});

// A roll of row 6 right by one that bursts four 2s; with 'B' among them one is a bomb.
struct BuzzCase {
    const char* name;
    // The seven faces of row 6 before the roll. In B 2 2 5 1 4 2, rolling right by one gives 2 B 2
    // 2 5 1 4, with the bomb inside the group of four.
    const char* row6;
    bool soundOn;
    bool buzzes;
};

void PrintTo(const BuzzCase& c, std::ostream* out) {
    *out << c.name;
}

class BlastBuzz : public GamePage, public ::testing::WithParamInterface<BuzzCase> {
  protected:
    // The switch is the game's for the whole process: set by its button, and left on after.
    void switchSound(bool on) {
        // The button only flips the setting, so it is tapped only when the setting differs from
        // the one wanted.
        if (data::GameData::getInstance().sound != on) {
            tap(SoundButton.x, SoundButton.y);
        }
    }
    void TearDown() override {
        // Must run before the base class tears down, because it taps a button on the page.
        switchSound(true);
        GamePage::TearDown();
    }

    engine::RecordingHaptics haptics;
};

TEST_P(BlastBuzz, ABombBlastBuzzesOnlyWithTheSoundOn) {
    const BuzzCase& c = GetParam();
    engine::Haptics::install(&haptics);
    const std::string board = std::string("4 5 1 4 5 1 4\n"
                                          "1 4 5 1 4 5 1\n"
                                          "3 1 4 5 1 4 5\n"
                                          "3 5 1 4 5 1 4\n"
                                          "3 4 5 1 4 5 1\n") +
                              c.row6 + "\n3 1 4 5 1 4 5\n";
    ASSERT_TRUE(noGroupOn(*Board::fromText(board)));
    stepSeconds(0.2);
    switchSound(c.soundOn);
    ASSERT_EQ(data::GameData::getInstance().sound, c.soundOn);
    setBoard(board);
    drag(game::rules::cellNumber(6, 1), Dir::R, 1);
    ASSERT_TRUE(page->disposeInfo.has_value());
    settle();
    // With the sound off, a clip is logged as off. Adding both kinds of line counts the blasts in
    // either setting, so the silent case still proves that a bomb went off.
    const long blasts = sounds(GameConfig::ExpClip) + pagetest::countOf(log, "sound 2 off");
    EXPECT_EQ(blasts > 0, c.row6[0] == 'B');
    if (c.buzzes) {
        EXPECT_GE(haptics.buzzes().size(), 1u);
        // One buzz for all the bombs of a step, not one each.
        EXPECT_LE(static_cast<long>(haptics.buzzes().size()), blasts);
    } else {
        EXPECT_TRUE(haptics.buzzes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Blasts, BlastBuzz,
                         ::testing::Values(BuzzCase{"BombSoundOn", "B 2 2 5 1 4 2", true, true},
                                           BuzzCase{"BombSoundOff", "B 2 2 5 1 4 2", false, false},
                                           BuzzCase{"NoBomb", "2 2 2 5 1 4 2", true, false}),
                         pagetest::CaseName{});

} // namespace
