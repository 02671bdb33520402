/*
 * Runs one game on screen: each tick moves the rules' game (play) on and shows what came of it.
 * startGame picks the seed, builds play and an empty replay from it, then deals the board through
 * setLevel and resetLevel. TimeEnterFrame leads on to passLevel, levelTimeOut or noMoreMove, which
 * set gamepause and open a window. That window's report returns through call, whose handlers
 * dispose of the window and either set play going with playOn or leave for the menu. While
 * gamepause is set the rules get no tick, so the level's clock stands still.
 */
#include "game/MainPage.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/InteractiveObject.h"
#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/events/MouseEvent.h"
#include "core/events/TimerEvent.h"
#include "core/fonts/ImageText.h"
#include "core/utils/Timer.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/GameMission.h"
#include "game/GameTicker.h"
#include "game/LevelChear.h"
#include "game/Nomorewin.h"
#include "game/PausedWin.h"
#include "game/TimeOutWin.h"
#include "game/gelenSatis.h"
#include "game/missionTxt.h"
#include "game/rules/Scoring.h"
#include "pages/GameScoreScript.h"
#include "pages/NumEffect.h"
#include "sound/SoundManage.h"

#include <algorithm>
#include <sstream>
#include <utility>

using data::GameConfig;
using data::GameData;
using data::publicMethods;

namespace game {

using Corvel::Core::Display::Stage;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::ParamTable;
using Corvel::Core::Utils::Timer;

namespace {

constexpr int TickRate = rules::TicksPerSecond;
constexpr int HurryUpFrom = 9;
constexpr float HurryUpWait = 0.5f;
constexpr int SoundOnFrame = 1;
constexpr int SoundOffFrame = 2;
constexpr int SoundMcOrder = 7;
constexpr float DisabledAlpha = 0.5f;
constexpr int MissionFrame = 1;
constexpr int CompletedFrame = 2;
// In the gap between the board and the clock row: the tip's background is see-through, so
// it must not stand over the clock's digits or the sound button.
constexpr engine::Vec2 TipAt{240, 714};

ParamTable tipText(float offY, std::optional<float> scale) {
    ParamTable table = paramTable({{"offY", offY},
                                   {"fontWidth", 17.0f},
                                   {"sortLayer", "win"},
                                   {"sortId", 21},
                                   {"rowWidth", 1000.0f},
                                   {"align", ImageText::alignCenter}});
    // Without a scale the key stays out of the table altogether, rather than being written as 1.
    if (scale) {
        Corvel::Core::Utils::setParam(table, "scale", *scale);
    }
    return table;
}

// A free game's deal when the server gave no seed: from the game's generator, which the host
// seeds (--seed).
std::uint64_t freshSeed() {
    engine::Random& random = engine::Random::shared();
    // The upper half is drawn in a statement of its own: the operands of | may be evaluated in
    // either order, and one host seed must give the same deal everywhere. It is held in 64 bits so
    // that the shift loses nothing.
    const std::uint64_t high = random.nextU32();
    return high << 32 | random.nextU32();
}

// The stream prints 110 as "110", where std::to_string would give "110.000000".
std::string targetText(float target) {
    std::ostringstream out;
    out << target;
    return out.str();
}

} // namespace

MainPage::MainPage() {
    PageName = "MainPage";
}

bool MainPage::busy() const {
    return moveInfo.has_value() || disposeInfo.has_value();
}

// --- properties -----------------------------------------------------------------------------------

void MainPage::setLevel(std::int32_t value) {
    currentLevel = value;
    if (auto* display = LevelNum.get()) {
        display->TweenToNumber(value);
    }
    // The three values follow from the level number alone. pointTarget has to be in place before
    // writeTarget shows it and before showMeter divides by it.
    const rules::LevelParams params = rules::levelParams(value);
    playColor = params.playColor;
    pointTarget = params.pointTarget;
    maxObstruct = params.maxObstruct;
    Stage::Trace("game.pointTarget=" + targetText(pointTarget), true);
    writeTarget();
}

void MainPage::setScore(std::int32_t value) {
    const std::int32_t old = currentScore;
    currentScore = value;
    BeforeScore = old;
    GameScoreScript* display = ScoreNum.get();
    // A drop, such as the 0 of a new game, skips the counting and the record test below. Values
    // under zero are held at 0, and BeforeScore then equals the new score instead of the old one.
    if (value < old) {
        const std::int32_t shownValue = std::max(value, 0);
        currentScore = shownValue;
        BeforeScore = shownValue;
        if (display) {
            display->setNumber(shownValue);
            // A count still running would otherwise go on from the old score.
            if (NumEffect* counting = display->NumTween.get()) {
                counting->reInit(shownValue);
            }
        }
        return;
    }
    // The display is given the rise, not the new total: from 200 to 260 it gets 60, with a
    // counting step chosen for 60. An unchanged score also comes this way, with a rise of 0.
    const std::int32_t rise = value - old;
    if (display) {
        display->TweenToNumber(rise, paramTable({{"addNum", rules::scoreCountStep(rise)}}));
    }
    // With a best of 300, going from 280 to 350 shows the banner once and moves the best to 350;
    // later rises only move the best, as newRecord is set. With a best of 0 there is nothing to
    // beat, so newRecord is set without a banner.
    if (currentScore > bestScore) {
        if (!newRecord) {
            if (bestScore != 0) {
                showNewRecord();
            } else {
                newRecord = true;
            }
        }
        bestScore = currentScore;
    }
}

void MainPage::showNewRecord() {
    newRecord = true;
    showTip("Highscore,new Record!", tipText(-15, 1.1f));
}

// The game page's banners stand at the bottom of the screen, below the board.
void MainPage::showTip(const std::string& text, const ParamTable& layout) {
    ShowTip("font1", text, layout);
    if (auto* holder = TipContainer.get()) {
        holder->SetFlashPostion(TipAt.x, TipAt.y);
    }
}

// --- page life ---------------------------------------------------------------------------------

void MainPage::OnInit(std::int32_t pageIndex) {
    PageInterface::OnInit(pageIndex);
    GameData& data = GameData::getInstance();
    if (data.earn_gem != 0) {
        publicMethods::CheckEarnTime();
    }
    // Parts set in the template may be absent, so here and below each is tested first, then made a
    // child of the page and only then initialised.
    for (GameScoreScript* display : {LevelNum.get(), ScoreNum.get(), MinNum.get(), SecNum.get()}) {
        if (display) {
            addChild(display, true);
            display->init();
        }
    }
    if (auto* bar = GameMission_Object.get()) {
        addChild(bar, true);
        bar->Init();
    }
    if (auto* banner = mission_mc.get()) {
        addChild(banner, true);
        banner->init();
    }
    for (DisplayObjectContainer* holder : {ScoreLabel.get(), LevelLabel.get(), TargetLabel.get()}) {
        if (holder) {
            addChild(holder, true);
        }
    }
    writeLabels();
    for (auto* pressable : {PausedButton.get(), SoundButton.get()}) {
        if (pressable) {
            addChild(pressable, true);
        }
    }
    if (auto* icon = SoundMc.get()) {
        addChild(icon, true);
        icon->init(1, 2, false, false);
        icon->rendererLayer("GroundLayer", SoundMcOrder);
        icon->gotoAndStop(data.sound ? SoundOnFrame : SoundOffFrame);
    }
}

void MainPage::OnShow(const ParamTable& Para) {
    // The page is built once: a later OnShow returns here and leaves the game as it stands.
    if (init) {
        return;
    }
    init = true;
    PageName = "MainPage";
    sceneObject().setName("MainPage");
    PageInterface::OnShow(Para);
    createBoardArea();
    createTimeDisplay();
    createMouseBoard();
    // The grid must exist before startGame deals faces onto it. The ticker is already there, but
    // gamepause is true from the start, so TimeEnterFrame does not touch play before startGame has
    // made it and playOn has let it run.
    initialGame(rules::N, rules::N);
    startGame();
    if (auto* pressable = PausedButton.get()) {
        pressable->addEventListener(MouseEvent::MOUSE_UP, pageHandler(&MainPage::PausedHandle));
    }
    if (auto* pressable = SoundButton.get()) {
        pressable->addEventListener(MouseEvent::MOUSE_UP, pageHandler(&MainPage::SoundHandle));
    }
    if (watched) {
        showWatchTip();
    } else {
        showHighScoreTip();
    }
    playOn();
}

// Long names shrink the line to the banner's width.
void MainPage::showWatchTip() {
    const std::string text = "Watching " + watchedPlayer + ": tap to speed up";
    // The fixed words already take 26 characters, so a name of 8 makes 34 and a scale of 26 / 34,
    // about 0.76. size() counts bytes, so letters that take several bytes shrink the line further.
    constexpr float CharsAtFullSize = 26;
    const float scale = std::min(1.0f, CharsAtFullSize / static_cast<float>(text.size()));
    showTip(text, tipText(-14, scale));
}

void MainPage::showHighScoreTip() {
    GameData& data = GameData::getInstance();
    // setScore measures records against this value. A page opened on a watched game skips this
    // call, so its best starts at 0 and the first rise brings no record banner.
    setHighScores(data.getHighScore(data.scoreMode_Index));
    if (bestScore > 0) {
        showTip("you highscore " + std::to_string(bestScore), tipText(-14, std::nullopt));
    }
}

void MainPage::createTimeDisplay() {
    engine::SceneObject& object = stage()->GetObject();
    auto& ticker = object.addComponent<GameTicker>();
    // The ticker runs at the rules' own rate, so that one ENTER_FRAME stands for one play->tick().
    ticker.setFramerate(TickRate);
    addChild(&ticker, true);
    object.setName("TimeDisplayObject");
    ticker.addEventListener(Corvel::Core::Events::Event::ENTER_FRAME, pageHandler(&MainPage::TimeEnterFrame));
    TimeDisplayObject = &ticker;
}

void MainPage::startGame() {
    GameData& data = GameData::getInstance();
    data::NextGame next = data.takeNextGame();
    // Clears the last game's replay first, as everything below asks watched, not next.kind,
    // whether this game is being watched.
    watched.reset();
    if (next.kind == data::GameKind::Watch) {
        watched = rules::decodeReplay(next.replay);
        watchedPlayer = next.player.empty() ? "a game" : next.player;
    }
    watchNext = 0;
    speed = 1;
    world().clock().setRate(1);
    // A watched game drops the token, so it is never ranked. The seed is then looked for in order:
    // the signed token, the watched replay, the seed that came with the next game, and last a
    // fresh draw.
    seedToken = watched ? std::nullopt : next.token;
    const std::uint64_t seed = seedToken ? seedToken->seed
                               : watched ? watched->seed
                                         : next.seed.value_or(freshSeed());
    play.emplace(seed);
    // The replay starts from the very seed play was built with; with any other, its recorded moves
    // would meet a different board.
    replay = {seed, {}};
    data.gameRanked = seedToken.has_value();
    shownSteps = 0;
    gameTimeNum = play->clockSeconds();
    setScore(0);
    // Setting level 1 before resetLevel matters: resetLevel looks at currentLevel, so a new game
    // after level 5 keeps the present grid instead of building another.
    setLevel(1);
    resetLevel(1);
}

void MainPage::Dispose() {
    if (deleted()) {
        return;
    }
    forgetGrid();
    PageInterface::Dispose();
}

// The names must match what the windows report, letter for letter. Only the time-out and pause
// windows send an answer in arg; any other name goes to the base page.
bool MainPage::call(std::string_view name, const engine::Value& arg) {
    if (name == "LevelComplete_Out") {
        LevelComplete_Out();
        return true;
    }
    if (name == "CloseNoMore") {
        CloseNoMore();
        return true;
    }
    if (name == "TimeOutWin_Out") {
        TimeOutWin_Out(arg.asString());
        return true;
    }
    if (name == "PausedWin_out") {
        PausedWin_out(arg.asString());
        return true;
    }
    return PageInterface::call(name, arg);
}

EventHandlerFunction MainPage::pageHandler(PageHandler handler) {
    return EventHandlerFunction::bind(this, handler);
}

// --- the game tick and the clock ----------------------------------------------------------------

void MainPage::TimeEnterFrame() {
    // No tick reaches the rules during a pause, but a watched game still gets its chance to move
    // on, as nobody may be there to press a button.
    if (gamepause) {
        if (watched) {
            moveWatchOn();
        }
        return;
    }
    if (watched) {
        // Inputs due now go in before the tick, as they were recorded against the tick count.
        // Playing them can pause the game or start a cascade, hence the second look at gamepause;
        // returning here holds the rules back without losing a tick.
        playWatchedInputs();
        if (gamepause || displayBehind()) {
            return;
        }
    }
    const rules::TickNews news = play->tick();
    showMeter();
    if (news.levelPassed) {
        // The level is over: no dead-board window may open over the level-cleared one.
        passLevel();
        return;
    }
    // The clock is brought up to date before the time-out is handled, so it shows the last second
    // under the window. If time runs out on the tick of a new deal, the time-out wins and no
    // dead-board window opens.
    if (news.second) {
        gameUpdate();
    }
    if (news.timeOut) {
        levelTimeOut();
    } else if (news.dealt) {
        Stage::Trace("--------no move-----------", true);
        noMoreMove();
    }
}

void MainPage::arrangeLevel(std::int32_t level, float meterPoint, std::int32_t ticksLeft) {
    // The rules are set first because the clock and the meter are read back from them, and
    // setLevel precedes showMeter because it sets the target the meter is divided by.
    play->arrangeLevel(level, meterPoint, ticksLeft);
    setLevel(level);
    gameTimeNum = play->clockSeconds();
    showClock();
    showMeter();
}

void MainPage::showMeter() {
    if (auto* bar = GameMission_Object.get()) {
        // The bar takes a share, not points: a meter of 55 against a target of 110 gives 0.5.
        bar->currPer = play->meter() / pointTarget;
        bar->update();
    }
}

void MainPage::gameUpdate() {
    gameTimeNum = play->clockSeconds();
    showClock();
    // At 10 seconds this still returns; from 9 down each new second brings the sound and the
    // pulse.
    if (gameTimeNum > HurryUpFrom) {
        return;
    }
    playSound(GameConfig::HurryUpClip, 1, HurryUpWait, 0);
    pulseClock();
}

void MainPage::showClock() {
    if (auto* minutes = MinNum.get()) {
        // 95 seconds show as 1 and 35.
        minutes->setNumber(gameTimeNum / 60);
    }
    if (auto* seconds = SecNum.get()) {
        seconds->setNumber(gameTimeNum % 60);
    }
}

// --- levels ------------------------------------------------------------------------------------------

void MainPage::resetLevel(std::int32_t lv) {
    // currentLevel is still the level being left: going from 1 to 2 keeps the grid, going from 2
    // to 3 builds it anew. Frame handlers stop before the grid is dropped, so that none runs on
    // cells that are gone.
    if (currentLevel >= 2) {
        stopPageFrames();
        forgetGrid();
        initialGame(rules::N, rules::N);
    }
    setLevel(lv);
    calmClock();
    // The bar shows the new level's empty meter from the first frame, not the last level's.
    if (auto* bar = GameMission_Object.get()) {
        bar->prevPer = 0;
        bar->ChangeTimer(0);
    }
    randomBoard();
    resetGame();
    GameData::getInstance().HideAd();
}

void MainPage::passLevel() {
    playSound(GameConfig::LevelChearClip);
    if (auto* banner = mission_mc.get()) {
        banner->gotoAndStop(CompletedFrame);
    }
    enablePausedButton(false);
    const std::int32_t bonus = play->lastBonus();
    // The final score is taken from the rules before recordBest, which saves currentScore.
    setScore(play->score());
    board->setVisible(false);
    recordBest();
    gamepause = true;
    ShowLevelClear(bonus);
}

void MainPage::ShowLevelClear(std::int32_t bonus) {
    levelClearedAt = world().clock().now();
    GameData::getInstance().ShowAd();
    if (auto* window = openWindow(LevelChear_link)) {
        LevelChearObject = window;
        window->init(currentLevel, bonus);
    }
}

void MainPage::LevelComplete_Out() {
    if (auto* window = LevelChearObject.get()) {
        window->Dispose();
    }
    // The reference is cleared before play resumes, since playStartsByItself reads it to tell
    // whether a window is on its way out.
    LevelChearObject = nullptr;
    nextLevel();
}

void MainPage::nextLevel() {
    board->setVisible(true);
    gameTimeNum = rules::LevelSeconds;
    enablePausedButton(true);
    if (auto* banner = mission_mc.get()) {
        banner->gotoAndStop(MissionFrame);
    }
    // The rules move on first, so play->level() gives the new number while currentLevel still
    // holds the old one, as resetLevel expects.
    play->nextLevel();
    resetLevel(play->level());
    playOn();
}

void MainPage::levelTimeOut() {
    // The game ends here, while its replay and token are still those of the game just played;
    // startGame replaces both if the player goes again.
    finishGame(rules::ReplayEvent::Ending::TimeOut);
    recordBest();
    GameData::getInstance().ShowAd();
    playSound(GameConfig::GameOverClip);
    enablePausedButton(false);
    gamepause = true;
    board->setVisible(false);
    if (auto* window = openWindow(TimeOutWin_link)) {
        TimeOutWin_Object = window;
        window->init(currentLevel);
    }
}

void MainPage::TimeOutWin_Out(const std::string& Type) {
    if (auto* window = TimeOutWin_Object.get()) {
        window->Dispose();
    }
    TimeOutWin_Object = nullptr;
    // Any answer but "again" leaves for the menu.
    if (Type != "again") {
        backToMenu();
        return;
    }
    // Has to come before startGame, which puts the score back to 0.
    recordBest();
    enablePausedButton(true);
    if (watched) {
        // Also before startGame, which clears watched and takes whatever next game the game data
        // holds.
        watchAgain();
    }
    startGame();
    board->setVisible(true);
    playOn();
}

// --- dead boards -------------------------------------------------------------------------------------

void MainPage::noMoreMove() {
    playSound(GameConfig::NoMoreClip);
    // The game is not finished here, only held: the clock waits until CloseNoMore sets it going
    // again.
    gamepause = true;
    if (auto* window = openWindow(Nomorewin_link)) {
        NomorewinObject = window;
        window->init();
    }
}

void MainPage::CloseNoMore() {
    if (auto* window = NomorewinObject.get()) {
        window->Dispose();
    }
    NomorewinObject = nullptr;
    // Only the board is dealt and reset; level, score and time left carry over.
    randomBoard();
    resetGame();
    playOn();
}

// --- pause and sound ---------------------------------------------------------------------------------

void MainPage::PausedHandle() {
    // A second press, or a loss of focus during a pause, stops here, so pausedSince keeps the
    // moment the pause began.
    if (gamepause) {
        return;
    }
    playSound(GameConfig::ButtonClip);
    gamepause = true;
    pausedSince = world().clock().now();
    board->setVisible(false);
    enablePausedButton(false);
    if (auto* window = openWindow(PausedWin_link)) {
        PausedWin_object = window;
        window->init(currentLevel);
    }
    GameData::getInstance().ShowAd();
}

void MainPage::PausedWin_out(const std::string& Type) {
    if (auto* window = PausedWin_object.get()) {
        window->Dispose();
    }
    PausedWin_object = nullptr;
    // The pause is recorded before the game can be finished, so that it stands ahead of the ending
    // in the replay.
    recordPause();
    if (Type != "resume") {
        finishGame(rules::ReplayEvent::Ending::Quit);
        recordBest();
        backToMenu();
        return;
    }
    board->setVisible(true);
    enablePausedButton(true);
    GameData::getInstance().HideAd();
    playOn();
}

void MainPage::SoundHandle() {
    // The click is asked for under the old setting and the icon is chosen under the new one.
    playSound(GameConfig::ButtonClip);
    flipSoundSwitch();
    if (auto* icon = SoundMc.get()) {
        icon->gotoAndStop(GameData::getInstance().sound ? SoundOnFrame : SoundOffFrame);
    }
}

void MainPage::enablePausedButton(bool on) {
    if (auto* pressable = PausedButton.get()) {
        pressable->setMouseEnabled(on);
        pressable->setAlpha(on ? 1 : DisabledAlpha);
    }
}

void MainPage::recordBest() const {
    // A watched game is someone else's.
    if (watched) {
        return;
    }
    GameData& data = GameData::getInstance();
    data.saveHighSore(data.scoreMode_Index, currentScore, true);
}

void MainPage::playOn() {
    // gamepause has to be false by now, or PausedHandle would return at once. The exchange clears
    // the request as it reads it, so one loss of focus pauses only one start.
    gamepause = false;
    if (std::exchange(pauseWhenPlayStarts, false)) {
        PausedHandle();
    }
}

// Tells a passing stop from one that waits for the player: a pause window standing open gives
// false, the same window closing gives true.
bool MainPage::playStartsByItself() const {
    const auto closing = [](const windows::WindowsBase* window) { return window && window->closing(); };
    // The dead-board window closes by itself.
    return !init || NomorewinObject || closing(PausedWin_object.get()) || closing(LevelChearObject.get()) ||
           closing(TimeOutWin_Object.get());
}

void MainPage::onApplicationFocus(bool focused) {
    if (focused) {
        return;
    }
    // A running game is paused at once. If it is about to run, the wish is kept for playOn; if a
    // window is waiting for an answer, nothing is needed.
    if (!gamepause) {
        PausedHandle();
    } else if (playStartsByItself()) {
        pauseWhenPlayStarts = true;
    }
}

void MainPage::onApplicationQuit() {
    // Same order as when leaving from the pause window: first the pause, then the ending, then the
    // best score.
    recordPause();
    finishGame(rules::ReplayEvent::Ending::Quit);
    recordBest();
}

void MainPage::backToMenu() {
    if (auto* stageNow = stage()) {
        stageNow->BackToPage(GameConfig::MENU_INDEX);
    }
}

void MainPage::playSound(std::int32_t id, float volume, float wait, float delay) const {
    Stage* stageNow = stage();
    // Without a stage, or without its sound player, the call is silently dropped.
    if (auto* effects = stageNow ? stageNow->Sound.get() : nullptr) {
        effects->PlaySound(id, volume, wait, delay);
    }
}

// Returns null when the page template sets no such window, so callers test the result before they
// keep it and call init. The new window becomes a child of the page. The body stands in this
// source file, so openWindow can be used only here.
template <class Window> Window* MainPage::openWindow(const engine::Template<Window>& link) {
    if (!link) {
        return nullptr;
    }
    Window& window = link.instantiate(world());
    addChild(&window, true);
    return &window;
}

} // namespace game
