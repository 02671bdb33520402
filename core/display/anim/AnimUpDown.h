#pragma once
#include "core/display/anim/BaseAnim.h"

namespace Corvel::Core::Display::Anim {

// A bob: rises above the rest height and back, then sinks below it and back; with RanPos = 1
// every cycle draws new distances around the configured ones.
class AnimUpDown : public BaseAnim {
  public:
    float CenterPaused = 0;
    std::int32_t RanPos = 0;
    float S_UpDis = 0;
    float S_DownDis = 0;
    float UpDis = 0.08f;
    float DownDis = 0.08f;
    float UpTime = 0.8f;
    float DownTime = 0.8f;
    float Source_Loc_Y = 0;

  protected:
    void captureRestPose() override;
    void readOwnParams(const Utils::ParamTable& Para) override;
    void restoreRestPose() override;
    void animate(float t) override;

  private:
    void endCycle();
    void drawDistances();
    void applyY(float y);
};

} // namespace Corvel::Core::Display::Anim
