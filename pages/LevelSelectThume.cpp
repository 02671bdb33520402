/*
 * Builds one level thumb from the stored progress and turns a press on it into a level start. The
 * level's id against LevelConfig::unlock_level decides between the locked look and the unlocked
 * one, which fills number, stars and score from GameData. A press only starts a shake; its
 * completion comes back by name through call, and then the stage is asked to open the level. The
 * pulse hangs on an ENTER_FRAME listener that Dispose has to take off again.
 */
#include "pages/LevelSelectThume.h"

#include "core/display/MovieClip.h"
#include "core/display/Stage.h"
#include "core/events/Event.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "pages/GameScoreScript.h"

#include <array>

using data::GameData;
using data::LevelConfig;

namespace pages {

using Corvel::Core::Display::MovieClip;
using Corvel::Core::Events::Event;
using Corvel::Core::Events::EventHandlerFunction;

namespace {

constexpr std::int32_t EarnedStar = 1;
constexpr std::int32_t EmptyStar = 2;
constexpr int StarOrder = 3;
constexpr float PulseShakeSeconds = 0.2f;
constexpr float PressShakeSeconds = 0.3f;

// Frames of the three stars for a count of earned stars; any other count shows none.
std::array<std::int32_t, 3> starFrames(int earned) {
    // The stars fill from the first one: a count of 2 gives frames 1, 1, 2. A count above 3 falls
    // to the default and gives 2, 2, 2, not three earned stars.
    switch (earned) {
    case 1:
        return {EarnedStar, EmptyStar, EmptyStar};
    case 2:
        return {EarnedStar, EarnedStar, EmptyStar};
    case 3:
        return {EarnedStar, EarnedStar, EarnedStar};
    default:
        return {EmptyStar, EmptyStar, EmptyStar};
    }
}

} // namespace

void LevelSelectThume::init(std::int32_t levelid) {
    SelectPointBase::init(levelid);
    // The unlocked level itself is playable: with unlock_level 5, level 5 is open and level 6 is
    // locked. A locked thumb returns here, so its number, stars and score are not filled in and it
    // cannot pulse.
    if (LevelConfig::unlock_level < levelId) {
        showLocked();
        return;
    }
    showUnlocked();
    if (levelid == LevelConfig::current_level) {
        pulseWhileCurrent();
    }
}

void LevelSelectThume::showLocked() {
    // A locked level cannot be pressed.
    setColliderEnable(false);
    if (auto* mark = slock.get()) {
        mark->setVisible(true);
    }
    if (auto* background = ScoreBG.get()) {
        background->setVisible(false);
    }
}

// Each display is initialised before a number is set on it. prepareStars has to come before
// setStarValue, because it puts all the stars on the empty frame and would wipe out the earned
// ones.
void LevelSelectThume::showUnlocked() {
    if (auto* number = levelNum.get()) {
        number->init();
        number->setNumber(levelId);
    }
    if (auto* score = ScoreNum.get()) {
        score->init();
    }
    prepareStars();
    setStarValue();
    setScoreValue();
}

void LevelSelectThume::prepareStars() {
    for (MovieClip* star : {star1.get(), star2.get(), star3.get()}) {
        if (!star) {
            continue;
        }
        star->sceneObject().setActive(true);
        addChild(star, true);
        star->init(1, 2, false, false);
        star->rendererLayer("GroundLayer", StarOrder);
        star->gotoAndStop(EmptyStar);
    }
}

void LevelSelectThume::setStarValue() {
    const auto frames = starFrames(GameData::getInstance().getStarOfLevel(levelId));
    const std::array<MovieClip*, 3> stars{star1.get(), star2.get(), star3.get()};
    // A star the template lacks is skipped without moving the others to a different frame.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) {
            stars[i]->gotoAndStop(frames[i]);
        }
    }
}

void LevelSelectThume::setScoreValue() {
    const int best = GameData::getInstance().getScoreOflevel(levelId);
    auto* score = ScoreNum.get();
    auto* background = ScoreBG.get();
    // Zero or less counts as no score yet: digits and background are both hidden instead of
    // showing a 0.
    if (best <= 0) {
        if (score) {
            score->setVisible(false);
        }
        if (background) {
            background->setVisible(false);
        }
        return;
    }
    if (score) {
        score->setVisible(true);
        score->setNumber(best);
    }
}

void LevelSelectThume::pulseWhileCurrent() {
    // The interval of 1.5 s is well above the 0.2 s a pulse lasts, so one shake is over before the
    // next begins.
    setFramespeed(PulseInterval);
    addEventListener(Event::ENTER_FRAME, EventHandlerFunction::bind(this, &LevelSelectThume::UpdateAnim));
}

void LevelSelectThume::UpdateAnim() {
    engine::Tween::shakeScale(sceneObject(), engine::params({{"amount", engine::List{0.25f, 0.25f, 0.0f}},
                                                             {"time", PulseShakeSeconds}}));
}

void LevelSelectThume::onPointerDown() {
    // The collider goes off before the shake starts, so a second press during it cannot start the
    // level twice. This class does not turn it on again.
    setColliderEnable(false);
    engine::Tween::shakePosition(sceneObject(), engine::params({{"amount", engine::List{0.0f, 0.08f, 0.0f}},
                                                                {"time", PressShakeSeconds},
                                                                {"oncomplete", "ShakeComplete"}}));
    SelectPointBase::onPointerDown();
}

void LevelSelectThume::ShakeComplete() {
    // A thumb that has no stage by the time its shake ends starts nothing.
    if (auto* stageNow = stage()) {
        stageNow->LevelSelectHandle(levelId);
    }
}

bool LevelSelectThume::call(std::string_view name, const engine::Value& arg) {
    // The name must match the oncomplete string given in onPointerDown, or the level would not
    // start after the shake.
    if (name == "ShakeComplete") {
        ShakeComplete();
        return true;
    }
    return SelectPointBase::call(name, arg);
}

void LevelSelectThume::Dispose() {
    if (deleted()) {
        return;
    }
    // The listener is identified by the same object and method as in pulseWhileCurrent. Thumbs
    // that never pulsed pass through here too.
    removeEventListener(Event::ENTER_FRAME, EventHandlerFunction::bind(this, &LevelSelectThume::UpdateAnim));
    SelectPointBase::Dispose();
}

} // namespace pages
