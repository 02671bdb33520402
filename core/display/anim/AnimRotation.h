#pragma once
#include "core/display/anim/BaseAnim.h"

namespace Corvel::Core::Display::Anim {

// A continuous spin about the screen axis, a fixed step per frame.
class AnimRotation : public BaseAnim {
  public:
    float Source_Rotation_z = 0;
    float Current_Rotation_z = 0;
    float Add_Rotation_z = 1;
    bool ReverseRotation = true;
    std::int32_t ReverseValue = -1;

  protected:
    void captureRestPose() override;
    void readOwnParams(const Utils::ParamTable& Para) override;
    void restoreRestPose() override;
    void animate(float t) override;

  private:
    void applyRotation(float degrees);
};

} // namespace Corvel::Core::Display::Anim
