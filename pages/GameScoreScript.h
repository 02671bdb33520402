#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Num;
class NumEffect;

// A number drawn with digit sprites: a row of `wei` digit slots, laid out left, right or
// centred, optionally with leading zeros, moving to new values at once or through a tween.
class GameScoreScript : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    // Builds the digit slots and shows currentScore. Call once.
    void init();
    // Shows a non-negative number at once.
    void setNumber(std::int32_t score);
    // A counting tween adds `score` ("addNum", "delay", "callback", "callbackTarget");
    // a pulsing one shows `score` and pulses (no table needed).
    void TweenToNumber(std::int32_t score, const Corvel::Core::Utils::ParamTable& table = {});

    // x of slot i (0 = ones) when `count` slots show, in Flash pixels.
    static float slotX(const std::string& align, float pitch, int i, int count);

    engine::Template<Num> num;
    engine::Template<NumEffect> Effect_Link;
    std::string Name;
    std::int32_t wei = 1;
    std::string SortName;
    std::int32_t SortId = 0;
    bool showAll = false;
    std::string align = "center";
    float numWidth = 0.5f;
    float Sale = 1;
    std::int32_t currentScore = 0;

    std::vector<engine::Ref<Num>> NumList;
    engine::Ref<NumEffect> NumTween;

  private:
    int showDigits(std::int32_t score);
    void placeSlots(int count);
    NumEffect* effect();
};

} // namespace game
