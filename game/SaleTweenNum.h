#pragma once
#include "pages/NumEffect.h"

namespace game {

// Shows the new value at once and pulses the display: it grows to 1.5 times its size and
// shrinks back, each half taking SaledoTime.
class SaleTweenNum : public NumEffect {
  public:
    SaleTweenNum();

    // "Score": the value to show.
    void Change(const Corvel::Core::Utils::ParamTable& table) override;
    void UpdateTween();

    float SaledoTime = 0.3f;
    float SaleCurTime = 0;
    bool DoBack = false;

  private:
    void setDisplayScale(float value);
    Corvel::Core::Events::EventHandlerFunction pulseHandler();
};

} // namespace game
