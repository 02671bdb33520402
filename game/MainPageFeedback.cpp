/*
 * Runs the page's passing effects: rising captions, bomb blasts that shake the board, the clock's
 * pulse, and the HUD lettering. The shake and the pulse share a pattern: a start method notes the
 * time and the resting place, and an update method, meant to be called repeatedly, works out the
 * offset from the time elapsed and finally restores the rest values. Captions go on the page
 * itself, while blast clips go into the masked holder when it is in use.
 */
#include "core/display/DisplayObjectContainer.h"
#include "core/display/MovieClip.h"
#include "core/display/Stage.h"
#include "data/GameConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Lettering.h"
#include "game/MainPage.h"
#include "game/RisingCaption.h"
#include "game/gelenSatis.h"
#include "game/rules/Board.h"
#include "pages/GameScoreScript.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

using data::GameConfig;

namespace game {

namespace {

constexpr int BlastRows = 2;
constexpr int BlastCols = 4;
constexpr float PointsScale = 0.9f;
constexpr float PointsSeconds = 0.9f;
constexpr float ComboScale = 1.35f;
constexpr float ComboSeconds = 1.1f;
// Just above the middle of the board, clear of the groups' own "+N" most of the time.
constexpr float ComboY = 3 * MainPage::BLOCK_HEIGHT - 20;

// A short, fast, fading shake; its own curve keeps the game's random numbers untouched.
constexpr double ShakeSeconds = 0.32;
constexpr double ShakePixels = 7;
// Over 0.32 seconds this gives about 8.6 swings sideways and 6.7 up and down, so the two
// directions do not move in step.
constexpr double ShakeHzX = 27;
constexpr double ShakeHzY = 21;

constexpr double PulseSeconds = 0.45;
constexpr float PulseGrowth = 0.22f;
constexpr engine::Color Warm{1.0f, 0.55f, 0.32f, 1.0f};
constexpr float LabelScale = 0.62f;
constexpr float TargetScale = 0.66f;
constexpr int LabelOrder = 8;

} // namespace

// --- points and combos --------------------------------------------------------------------------------

// Each group's points rise from its middle.
void MainPage::showGroupPoints(const rules::PassScore& pass) {
    for (const rules::GroupScore& group : pass.groups) {
        // The middle is the average of the home slots, not of the displayed positions, so cells in
        // motion do not shift it. Cells at x = 0, w and 2w put the caption at w. A group needs at
        // least one cell, because the sums are divided by the count.
        float sumX = 0;
        float sumY = 0;
        for (int no : group.cells) {
            const rules::genlenUV home = rules::slotHome(no);
            sumX += home.x;
            sumY += home.y;
        }
        const auto count = static_cast<float>(group.cells.size());
        riseCaption("+" + std::to_string(group.points), GameConfig::mapX + sumX / count,
                    GameConfig::mapY + sumY / count, PointsScale, PointsSeconds);
    }
}

void MainPage::showCombo(int pass) {
    // Cell positions are centres, so three widths from the first column is the centre of the
    // fourth, the middle of seven.
    const float centreX = GameConfig::mapX + 3 * BLOCK_WIDTH;
    riseCaption(std::string("Combo \xC3\x97") + std::to_string(pass), centreX, GameConfig::mapY + ComboY,
                ComboScale, ComboSeconds);
}

// Takes page coordinates, so callers add the map position themselves. As a child of the page, the
// caption can rise past the board's edge without being clipped by the mask.
void MainPage::riseCaption(const std::string& text, float pageX, float pageY, float scale, float seconds) {
    auto& caption = stage()->GetObject().addComponent<RisingCaption>();
    addChild(&caption, true);
    caption.SetFlashPostion(pageX, pageY);
    caption.start(text, {.seconds = seconds, .scale = scale});
}

// --- bombs -------------------------------------------------------------------------------------------

MainPage::DisplayObjectContainer& MainPage::effectsLayer() {
    // The holder counts only while it is attached to this page. Callers compare the result with
    // this to decide whether to add the map offset.
    if (DisplayObjectContainer* holder = MaskBackGround.get(); holder && holder->parent() == this) {
        return *holder;
    }
    return *this;
}

void MainPage::createBlastAt(const gelenSatis& cell) {
    if (BlastMc_link) {
        DisplayObjectContainer& layer = effectsLayer();
        Corvel::Core::Display::MovieClip& clip = BlastMc_link.instantiate(world());
        layer.addChild(&clip, true);
        const float offX = &layer == this ? GameConfig::mapX : 0;
        const float offY = &layer == this ? GameConfig::mapY : 0;
        clip.SetFlashPostion(offX + cell.x(), offY + cell.y());
        clip.init(BlastRows, BlastCols, true, false);
        clip.play();
    }
    // The board shakes even when there is no blast clip to show.
    shakeBoard();
}

// Only the board's picture shakes: presses are read against its home (and none is taken while
// the blast clears anyway), so the pointer lands where the player sees the cells at rest.
void MainPage::shakeBoard() {
    DisplayObjectContainer* grid = board.get();
    if (!grid) {
        return;
    }
    // The rest position is taken only when no shake is running. A second bomb during a shake would
    // otherwise record a displaced board as its home, and the board would end up there. The time
    // restarts with each blast.
    if (!shakeStart) {
        boardRest = grid->sceneObject().localPosition();
    }
    shakeStart = world().clock().now();
}

void MainPage::updateShake() {
    DisplayObjectContainer* grid = board.get();
    if (!shakeStart || !grid) {
        return;
    }
    const double t = world().clock().now() - *shakeStart;
    // The stored position is written back rather than the last offset undone, so repeated shakes
    // leave no drift.
    if (t >= ShakeSeconds) {
        grid->sceneObject().setLocalPosition(boardRest);
        shakeStart.reset();
        return;
    }
    // The strength falls evenly: halfway through, at 0.16 seconds, the sideways limit is 3.5
    // pixels instead of 7. The vertical limit is 0.6 of that, and since it follows a cosine, the
    // shake opens with the board 4.2 pixels low.
    const double fade = 1 - t / ShakeSeconds;
    const double turn = 2 * std::numbers::pi * t;
    const auto dx = static_cast<float>(ShakePixels * fade * std::sin(turn * ShakeHzX));
    const auto dy = static_cast<float>(ShakePixels * 0.6 * fade * std::cos(turn * ShakeHzY));
    // Engine units: 100 pixels to the unit, y up.
    grid->sceneObject().setLocalPosition({boardRest.x + dx / 100, boardRest.y - dy / 100, boardRest.z});
}

// --- the last seconds ------------------------------------------------------------------------------------

// With each hurry-up beat the clock turns warm and swells for a moment.
void MainPage::pulseClock() {
    for (GameScoreScript* display : {MinNum.get(), SecNum.get()}) {
        if (display) {
            display->setColor(Warm);
        }
    }
    // Both members of clockHome are x positions: x holds that of the minutes and y that of the
    // seconds. They are read only between pulses, since during one the displays are pushed apart.
    if (!clockPulseStart && MinNum && SecNum) {
        clockHome = {MinNum->x(), SecNum->x()};
    }
    clockPulseStart = world().clock().now();
}

void MainPage::updateClockPulse() {
    if (!clockPulseStart) {
        return;
    }
    // t runs from 0 to 1 over the pulse, and the half sine wave peaks in the middle at a scale of
    // 1.22. From 1 on the growth is set to exactly 0, so the last update writes the plain size and
    // home positions.
    const double t = (world().clock().now() - *clockPulseStart) / PulseSeconds;
    const float growth = t >= 1 ? 0 : PulseGrowth * static_cast<float>(std::sin(std::numbers::pi * t));
    // Minutes and seconds swell apart from the colon between them, so they never run together.
    const float centre = (clockHome.x + clockHome.y) / 2;
    const std::pair<GameScoreScript*, float> parts[] = {{MinNum.get(), clockHome.x},
                                                        {SecNum.get(), clockHome.y}};
    for (const auto& [display, homeX] : parts) {
        if (display) {
            display->setScale(1 + growth);
            // Each display moves away from the shared centre by the same factor it grows. Homes at
            // 100 and 200 have their centre at 150, and at the peak they stand at 89 and 211.
            display->setX(centre + (homeX - centre) * (1 + growth));
        }
    }
    if (t >= 1) {
        clockPulseStart.reset();
    }
}

void MainPage::calmClock() {
    // Outside a pulse clockHome may never have been filled, so positions are restored only while
    // one is running. Scale and alpha are set in any case, and the colour is left as it is.
    if (clockPulseStart && MinNum && SecNum) {
        MinNum->setX(clockHome.x);
        SecNum->setX(clockHome.y);
    }
    clockPulseStart.reset();
    for (GameScoreScript* display : {MinNum.get(), SecNum.get()}) {
        if (display) {
            display->setScale(1);
            display->setAlpha(1);
        }
    }
}

// --- the HUD's labels -----------------------------------------------------------------------------------

void MainPage::writeLabels() {
    if (auto* holder = ScoreLabel.get()) {
        writeCaption(*holder, "Score", LabelScale);
    }
    if (auto* holder = LevelLabel.get()) {
        writeCaption(*holder, "Level", LabelScale);
    }
}

void MainPage::writeTarget() {
    if (auto* holder = TargetLabel.get()) {
        // The old lettering goes first, so this can be called again whenever pointTarget changes.
        // The cast below drops any fraction instead of rounding.
        holder->removeAllChild(true);
        writeCaption(*holder, "Target " + std::to_string(static_cast<int>(pointTarget)), TargetScale);
    }
}

void MainPage::writeCaption(DisplayObjectContainer& holder, const std::string& text, float scale) {
    Lettering::write(holder, text, scale, LabelOrder);
}

} // namespace game
