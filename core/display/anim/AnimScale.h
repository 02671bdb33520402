#pragma once
#include "core/display/anim/BaseAnim.h"

namespace Corvel::Core::Display::Anim {

// A pulse: grows a little above the rest scale and back, then shrinks below it and back.
class AnimScale : public BaseAnim {
  public:
    float Source_Loc_Scale = 1;
    float ScaleBig = 0.05f;
    float ScaleSmall = 0.22f;
    float ToBigTime = 0.2f;
    float ToSmallTime = 0.5f;

  protected:
    void captureRestPose() override;
    void readOwnParams(const Utils::ParamTable& Para) override;
    void restoreRestPose() override;
    void animate(float t) override;

  private:
    void applyScale(float s);
};

} // namespace Corvel::Core::Display::Anim
