/*
 * Shows a score as a row of digit slots and can hand a change of score to an effect object. init
 * creates the slots, and setNumber then fills them through showDigits and positions them through
 * placeSlots. Slot 0 holds the ones digit, so the list runs from right to left on screen.
 * TweenToNumber gives the effect this object and the target score, and leaves currentScore alone
 * itself.
 */
#include "pages/GameScoreScript.h"

#include "core/display/Stage.h"
#include "pages/Num.h"
#include "pages/NumEffect.h"

#include "engine/core/SceneObject.h"

#include <cstdint>

namespace game {

using Corvel::Core::Utils::hasParam;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::ParamTable;
using Corvel::Core::Utils::setParam;

namespace {
// The effect's Name is compared with these two; any other name only leads to trace messages.
constexpr std::string_view CountingName = "ChangeTweenNum";
constexpr std::string_view PulsingName = "SaleTweenNum";

// An absent key stays absent in the target instead of arriving as an empty value.
void copyParam(const ParamTable& from, std::string_view fromKey, ParamTable& to, std::string toKey) {
    if (hasParam(from, fromKey)) {
        setParam(to, std::move(toKey), from[fromKey]);
    }
}
} // namespace

void GameScoreScript::init() {
    // Scaled in place, so init must run only once; a second run would scale again and append
    // another set of slots.
    numWidth *= 100;
    for (std::int32_t i = 0; i < wei; ++i) {
        auto& slot = num.instantiate(world());
        addChild(&slot);
        slot.SetFlashPostion(0, 0);
        slot.init(Name, showAll, Sale, SortName, SortId);
        NumList.emplace_back(&slot);
    }
    setNumber(currentScore);
}

void GameScoreScript::setNumber(std::int32_t score) {
    // showDigits keeps using visible slots, so going from 120 to 5 without the reset could show
    // 005.
    if (score < currentScore) {
        for (auto& slot : NumList) {
            if (slot) {
                slot->Reset();
            }
        }
    }
    currentScore = score;
    const int shown = showDigits(score);
    placeSlots(showAll ? static_cast<int>(NumList.size()) : shown);
}

// Sets every slot's digit from the ones upwards; returns how many slots show a digit.
int GameScoreScript::showDigits(std::int32_t score) {
    int shown = 0;
    // 64 bits, because the tenth slot already compares the score with 10^10.
    std::int64_t power = 1; // 10^i
    for (std::size_t i = 0; i < NumList.size(); ++i, power *= 10) {
        Num* slot = NumList[i].get();
        if (!slot) {
            break;
        }
        const auto d = static_cast<std::int32_t>((score / power) % 10);
        // True for a zero below the leading digit: with 305, slot 1 has digit 0 and 305 >= 100, so
        // the zero is written.
        const bool zeroInside = score >= power * 10;
        if (i == 0 || d > 0 || (score != 0 && slot->visible()) || zeroInside) {
            slot->setNum(d);
            ++shown;
        } else if (showAll || !slot->visible()) {
            break;
        } else {
            // Reached only when the score is 0, for a slot above the ones that is still visible;
            // it is not counted.
            slot->setNum(-1);
        }
    }
    return shown;
}

void GameScoreScript::placeSlots(int count) {
    for (int i = 0; i < count && i < static_cast<int>(NumList.size()); ++i) {
        if (Num* slot = NumList[static_cast<std::size_t>(i)].get()) {
            slot->setX(slotX(align, numWidth, i, count));
        }
    }
}

float GameScoreScript::slotX(const std::string& align, float pitch, int i, int count) {
    // With pitch 20 and three slots, left gives 50, 30, 10 from the ones upwards, and right gives
    // -10, -30, -50.
    if (align == "left") {
        return pitch * static_cast<float>(count - 1 - i) + pitch * 0.5f;
    }
    if (align == "right") {
        return -pitch * 0.5f - pitch * static_cast<float>(i);
    }
    // Any other align centres the row: three slots at pitch 20 sit at 20, 0, -20, and four at 30,
    // 10, -10, -30.
    const int middle = count / 2;
    const float x = pitch * static_cast<float>(middle - i);
    return count % 2 == 1 ? x : x - pitch * 0.5f;
}

NumEffect* GameScoreScript::effect() {
    if (!NumTween && Effect_Link) {
        auto& tween = Effect_Link.instantiate(world());
        tween.sceneObject().setParent(&sceneObject(), false);
        NumTween = &tween;
    }
    return NumTween.get();
}

void GameScoreScript::TweenToNumber(std::int32_t score, const ParamTable& table) {
    // Read before effect(), which fills NumTween.
    const bool firstUse = !NumTween;
    NumEffect* tween = effect();
    if (!tween) {
        return;
    }
    const bool counting = tween->Name == CountingName;
    const bool pulsing = tween->Name == PulsingName;
    // Callbacks and SaleDelay are taken from the first call's table only; later calls pass just
    // the change.
    if (firstUse) {
        ParamTable initTable = paramTable();
        if (counting) {
            copyParam(table, "callback", initTable, "Callback");
            copyParam(table, "updateCallback", initTable, "updateCallback");
            copyParam(table, "callbackTarget", initTable, "CallbackTarget");
        } else if (pulsing) {
            copyParam(table, "SaleDelay", initTable, "SaleDelay");
        } else {
            Corvel::Core::Display::Stage::Trace("eroor=====init=========================", true);
        }
        if (counting || pulsing) {
            tween->init(this, currentScore, initTable);
        }
    }
    if (counting) {
        ParamTable change = paramTable({{"Score", score}, {"add", table["addNum"]}});
        copyParam(table, "delay", change, "delay");
        tween->Change(change);
    } else if (pulsing) {
        tween->Change(paramTable({{"Score", score}}));
    } else {
        Corvel::Core::Display::Stage::Trace("eroor=====cahnge=========================", true);
    }
}

} // namespace game
