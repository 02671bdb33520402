#pragma once
#include "core/events/EventHandlerFunction.h"
#include "data/RankedGames.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/rules/Clearing.h"
#include "game/rules/Drag.h"
#include "game/rules/Level.h"
#include "game/rules/MoveFinder.h"
#include "game/rules/Play.h"
#include "game/rules/Replay.h"
#include "game/rules/Scoring.h"
#include "pages/PageInterface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Core::Display {
class DisplayObject;
class DisplayObjectContainer;
class InteractiveObject;
class MovieClip;
class SimpleButton;
} // namespace Corvel::Core::Display
namespace Corvel::Core::Events {
class Event;
}
namespace Corvel::Core::Utils {
class Timer;
}

namespace game {

class GameMission;
class GameScoreScript;
class LevelChear;
class Nomorewin;
class PausedWin;
class TimeOutWin;
class gelenSatis;
class missionTxt;

// The page a game is played on: the 7 x 7 board of cells mirroring a table of faces, the
// drag that rolls a row or a column, clearing, bombs, falls and cascades, the move finder, the
// level against the clock, the heads-up display and the in-game windows.
//
// The rules of play live in game/rules: the page keeps the game they play (rules::Play), takes a
// roll to them at the game tick it is released at and animates what they decide, so that the
// game's replay played again by the rules alone (on the game server) gives the same game. It
// mirrors the rules' board on its cells and records the replay; a watched game is played back
// from its replay the same way.
class MainPage : public PageInterface {
  public:
    using DisplayObject = Corvel::Core::Display::DisplayObject;
    using DisplayObjectContainer = Corvel::Core::Display::DisplayObjectContainer;

    MainPage();

    // --- board constants --------------------------------------------------------------------
    static constexpr float BLOCK_WIDTH = rules::BLOCK_WIDTH;
    static constexpr float BLOCK_HEIGHT = rules::BLOCK_HEIGHT;
    static constexpr std::int32_t MIN_BLOCK = rules::MIN_BLOCK;
    static constexpr std::int32_t MAX_COLOR = rules::MAX_COLOR;
    std::int32_t board_row = 0;
    std::int32_t board_col = 0;

    // --- set in the page template -------------------------------------------------------------
    engine::Ref<DisplayObjectContainer> MaskBackGround;
    engine::Ref<GameScoreScript> ScoreNum;
    engine::Ref<GameScoreScript> LevelNum;
    engine::Ref<GameScoreScript> MinNum;
    engine::Ref<GameScoreScript> SecNum;
    engine::Ref<Corvel::Core::Display::MovieClip> SoundMc;
    engine::Ref<Corvel::Core::Display::SimpleButton> PausedButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> SoundButton;
    engine::Ref<GameMission> GameMission_Object;
    engine::Ref<missionTxt> mission_mc;
    engine::Template<gelenSatis> gelenSatis_link;
    engine::Template<Corvel::Core::Display::MovieClip> ExpMc_link;
    // A bomb's blast: a flash and a shock ring over its neighbourhood.
    engine::Template<Corvel::Core::Display::MovieClip> BlastMc_link;
    // Holders of the HUD's labels: over the score and level boxes, and the meter's target.
    engine::Ref<DisplayObjectContainer> ScoreLabel;
    engine::Ref<DisplayObjectContainer> LevelLabel;
    engine::Ref<DisplayObjectContainer> TargetLabel;
    engine::Template<LevelChear> LevelChear_link;
    engine::Template<Nomorewin> Nomorewin_link;
    engine::Template<TimeOutWin> TimeOutWin_link;
    engine::Template<PausedWin> PausedWin_link;

    // --- game state ---------------------------------------------------------------------------
    // -1 before the first game.
    std::int32_t level() const { return currentLevel; }
    // Also sets the level's colours and target and shows the number.
    void setLevel(std::int32_t value);
    std::int32_t score() const { return currentScore; }
    // A drop shows at once; a rise counts up and may set a new best.
    void setScore(std::int32_t value);
    std::int32_t highScores() const { return bestScore; }
    void setHighScores(std::int32_t value) { bestScore = value; }
    // Game ticks left in the level: the time bonus when it is passed.
    std::int32_t timebonus() const { return play ? play->ticksLeft() : rules::LevelTicks; }
    // The progress meter of the level.
    float point() const { return play ? play->meter() : 0; }
    // The game as the rules play it, and its replay so far.
    const rules::Play& rulesGame() const { return *play; }
    const rules::Replay& replaySoFar() const { return replay; }
    // A game played back from its replay: the board takes no press, a press on it changes the speed.
    bool watching() const { return watched.has_value(); }
    int watchSpeed() const { return speed; }

    std::int32_t playColor = 5;
    float pointTarget = 110;
    std::int32_t maxObstruct = 3;
    bool gamepause = true;
    std::int32_t gameTimeNum = rules::LevelSeconds;
    // The board has a roll that makes a group.
    bool movable() const { return play && play->movable(); }
    bool newRecord = false;
    std::int32_t BeforeScore = 0;
    std::int32_t atleast = -1;

    // A fresh copy of the faces of the board.
    rules::Board getBlocks() const { return blocks; }
    // A drag, a glide back, a clearing step or a cascade is under way: the board takes no press.
    bool busy() const;

    // --- display ------------------------------------------------------------------------------
    engine::Ref<DisplayObjectContainer> board;
    engine::Ref<Corvel::Core::Display::InteractiveObject> MouseBoard;
    engine::Ref<DisplayObject> TimeDisplayObject;
    engine::Ref<DisplayObjectContainer> contCol1;
    engine::Ref<DisplayObjectContainer> contCol2;
    engine::Ref<DisplayObjectContainer> contRow1;
    engine::Ref<DisplayObjectContainer> contRow2;
    std::vector<engine::Ref<DisplayObjectContainer>> boardColArr;
    std::vector<engine::Ref<DisplayObjectContainer>> boardRowArr;
    engine::Ref<PausedWin> PausedWin_object;
    engine::Ref<TimeOutWin> TimeOutWin_Object;
    engine::Ref<Nomorewin> NomorewinObject;
    engine::Ref<LevelChear> LevelChearObject;

    // --- the board ------------------------------------------------------------------------------
    void initialGame(std::int32_t row, std::int32_t col);
    void randomBoard();
    // The table and the cell's face together, and the rules' board: a position set up from
    // outside (tests, the review sheet), which the game no longer ranks.
    void setBlock(std::int32_t no, std::int32_t frame);
    // The cell named "block" + number, or null.
    gelenSatis* cellOf(std::int32_t no) const;
    gelenSatis* getRealBlock(std::int32_t tr, std::int32_t tc) const;
    rules::Bound getBounds(const gelenSatis& block) const;
    std::vector<std::int32_t> findAdjacent(std::int32_t numba, const rules::Board& blocks,
                                           std::int32_t atleast);
    // Every cell back at its home, the wrap copies hidden.
    void resetBoard();

    // --- rolling ------------------------------------------------------------------------------
    engine::Ref<gelenSatis> grab;
    std::optional<rules::Bound> bound;
    std::optional<rules::DirObj> moveInfo;

    void startMove();
    void onMoveInBlock();
    void onMoveOutBlock();
    void MouseUpHandle();
    // The system took the press away: the line glides back, nothing is played.
    void MouseCancelHandle();
    void stopHearingTheDragEnd();
    void onRollBlockBack();
    // A roll as the rules take it, at the current game tick, shown as a released drag would
    // show it; false (nothing changes) when the rules refuse it.
    bool rollLine(const rules::RollMove& move);
    // Bursts the groups through `through` of a board set up with setBlock, as if a roll had made
    // them (the review sheet, benchmarks).
    bool burstGroupsThrough(const std::vector<std::int32_t>& through);
    // The cell whose home holds the point (board coordinates), or null.
    gelenSatis* FindBlockAtPostion(float xx, float yy) const;
    // The drag for the pointer as it stands, or none inside the dead zone.
    std::optional<rules::DirObj> getDirection(const rules::Bound& b) const;
    void updateMove();
    // The level, its meter and the ticks left set from outside (tests, benchmarks).
    void arrangeLevel(std::int32_t level, float meterPoint, std::int32_t ticksLeft);
    // Every drawn frame: the followed line where the latest pointer puts it.
    void onLateUpdate() override;
    void setContainerLine(rules::Dir dir, std::int32_t t,
                          const std::vector<engine::Ref<DisplayObjectContainer>>& cont);
    void traverse(rules::Dir dir, std::int32_t t, bool vis);
    void backToNormal();

    // --- clearing and scoring -----------------------------------------------------------------
    // The record of the clearing step under way, from the burst until the cascade ends.
    struct DisposeStep {
        rules::DisInfoObj info;
        // The cells not at their home, falling; landed ones leave the list.
        std::vector<engine::Ref<gelenSatis>> moveBlock;
    };
    std::optional<DisposeStep> disposeInfo;

    // The steps of a cascade as the rules decided them, shown one after the other: the points,
    // the bombs' blasts, the burst and the fall, then the refill.
    void calculate(const rules::ClearStep& step);
    void blazeTheBomb(const rules::ClearStep& step);
    void disposeBlock(const rules::ClearStep& step);
    void createDisposeAt(const gelenSatis& block);
    void AfterDisposeEnd(Corvel::Core::Events::Event& e);
    void afterDispose(const rules::ClearStep& step);
    void showNewRecord();

    // --- falling, the move finder and dead boards -----------------------------------------------
    void onBlockFall();
    void BlockFallCompleted(Corvel::Core::Events::Event& e);
    void BlockFallFrame();
    std::optional<rules::HintObj> getHint() const;
    void noMoreMove();
    void CloseNoMore();
    void resetGame();

    // --- game flow ------------------------------------------------------------------------------
    void OnInit(std::int32_t pageIndex) override;
    void OnShow(const Corvel::Core::Utils::ParamTable& Para) override;
    // One game tick: the rules' game moves on and the page shows what it brought.
    void TimeEnterFrame();
    // The clock shows one second less.
    void gameUpdate();
    void passLevel();
    void ShowLevelClear(std::int32_t bonus);
    void LevelComplete_Out();
    void nextLevel();
    void resetLevel(std::int32_t lv);
    void levelTimeOut();
    void TimeOutWin_Out(const std::string& Type);
    void PausedHandle();
    void PausedWin_out(const std::string& Type);
    void SoundHandle();

    // Losing focus pauses a game under way, also one on its way back to play (the page
    // sliding in, a window closing): that one comes up paused.
    void onApplicationFocus(bool focused) override;
    // A window closed in mid-game ends that game: its best is kept.
    void onApplicationQuit() override;
    void Dispose() override;
    // Answers the windows' reports: "LevelComplete_Out", "CloseNoMore", "TimeOutWin_Out" and
    // "PausedWin_out" (with the window's answer).
    bool call(std::string_view name, const engine::Value& arg) override;

  private:
    using PageHandler = void (MainPage::*)();
    using TimerHandler = void (MainPage::*)(Corvel::Core::Events::Event&);

    // board
    void buildGrid();
    void forgetGrid();
    DisplayObjectContainer& makeContainer(const std::string& name);
    void fillWrapContainer(DisplayObjectContainer& cont, rules::Dir dir);
    static void showFace(gelenSatis& cell, std::int32_t frame);
    void showTable();

    // The clipped holder at the board origin and the board inside it.
    void createBoardArea();

    // rolling
    void createMouseBoard();
    // MouseBoard runs one frame handler at a time; this one replaces whichever runs.
    void runOnMouseBoard(PageHandler handler);
    void stopMouseBoardFrames();
    Corvel::Core::Events::EventHandlerFunction pageHandler(PageHandler handler);
    void showDraggedLine(const rules::DirObj& d);
    void showLineAt(const rules::DirObj& shown);
    void followPointer();
    bool letGoElsewhere();
    void acceptRoll(const rules::RollEntries& roll, std::vector<std::int32_t> burst);

    // clearing and falling
    void startStepTimer(float seconds, TimerHandler onEnd);
    void endStepTimer(Corvel::Core::Events::Event& e);
    void runOnPage(PageHandler handler);
    void stopPageFrames();
    void moveCellsToFallStart(const rules::DisInfoObj& info);
    void showFaces(const rules::Board& faces, const std::vector<std::int32_t>& numbers);
    // The table and the cell's face, leaving the rules' board alone.
    void showBlock(std::int32_t no, std::int32_t frame);
    // The next credited step once the last one has been shown; the end of the cascade once the
    // rules' cascade has ended too.
    void showNextStep();
    // The first step of a cascade the rules have just decided.
    void beginCascade();
    // The cascade the page is showing lags the rules' game: a watched game waits for it.
    bool displayBehind() const;

    // replays
    void recordEvent(rules::ReplayEvent event);
    void recordPause();
    // The game ended (the clock ran out, or the player left it): a ranked one goes to the server.
    void finishGame(rules::ReplayEvent::Ending ending);
    // A watched game's inputs due at this tick.
    void playWatchedInputs();
    // A watched game goes on to its next level by itself.
    void moveWatchOn();
    void changeWatchSpeed();
    // "Play Again" after a watched game watches it again.
    void watchAgain() const;

    // feedback: what a player sees of a pass, a blast and the last seconds
    void showGroupPoints(const rules::PassScore& pass);
    void showCombo(int pass);
    void riseCaption(const std::string& text, float pageX, float pageY, float scale, float seconds);
    void createBlastAt(const gelenSatis& cell);
    // Bursts and blasts are clipped to the board with everything it holds.
    DisplayObjectContainer& effectsLayer();
    void shakeBoard();
    void updateShake();
    void pulseClock();
    void updateClockPulse();
    void calmClock();
    void writeLabels();
    void writeTarget();
    void writeCaption(DisplayObjectContainer& holder, const std::string& text, float scale);

    // flow
    void createTimeDisplay();
    // A new game from the game data's next game: free, the day's, or a replay to watch.
    void startGame();
    void showMeter();
    void showClock();
    void enablePausedButton(bool on);
    void showHighScoreTip();
    void showWatchTip();
    void showTip(const std::string& text, const Corvel::Core::Utils::ParamTable& layout);
    void playSound(std::int32_t id, float volume = 1, float wait = 0, float delay = 0) const;
    void backToMenu();
    // The clock has been set going: the board takes presses, unless focus went meanwhile.
    void playOn();
    // The game is not running but will without the player's say.
    bool playStartsByItself() const;
    // Every end of a game keeps its best, however the game ends.
    void recordBest() const;
    template <class Window> Window* openWindow(const engine::Template<Window>& link);

    rules::Board blocks;
    std::array<engine::Ref<gelenSatis>, rules::CellCount + 1> cells{};
    std::optional<rules::Play> play;
    rules::Replay replay;
    // The seed the server signed for this game: it is ranked, once, when it ends.
    std::optional<data::SeedToken> seedToken;
    std::optional<double> pausedSince;
    // Steps of the rules' cascade the page has shown.
    std::size_t shownSteps = 0;
    // A game being watched: its replay, the next input to play and the speed.
    std::optional<rules::Replay> watched;
    std::size_t watchNext = 0;
    int speed = 1;
    std::string watchedPlayer;
    double levelClearedAt = 0;
    std::int32_t currentLevel = -1;
    std::int32_t currentScore = 0;
    std::int32_t bestScore = 0;
    bool pauseWhenPlayStarts = false;
    // The line follows the pointer (onMoveOutBlock runs) and already has its half-cell lead.
    bool lineFollows = false;
    bool lineLeads = false;
    // Passes of the move under way that found groups: the second and later are a combo.
    int cascadePass = 0;
    std::optional<double> shakeStart;
    engine::Vec3 boardRest{};
    std::optional<double> clockPulseStart;
    // Where the minutes (x) and the seconds (y) stand when the clock is not swelling.
    engine::Vec2 clockHome{};
    engine::Ref<Corvel::Core::Utils::Timer> stepTimer;
};

} // namespace game
