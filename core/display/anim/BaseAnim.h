#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/utils/ParamTable.h"

#include <cstdint>

namespace Corvel::Core::Display::Anim {

// Base of the looping ambient animations. It reads the common parameters, runs the phase clock
// and the start delay, and leaves the movement and the rest pose to each animation.
class BaseAnim : public DisplayObjectContainer {
  public:
    // Reads the parameters once ("isLoop", "AnimDelay", "autoStart" and the animation's own);
    // later calls do nothing.
    void Init(const Utils::ParamTable& Para = {});
    // Starts the animation; a running one restarts from its rest pose only with `restart`.
    void RunAnim(bool restart = false);
    // Stops it and restores the rest pose.
    void StopAnim();
    void UpdateAnim();
    void PauseAnim() {}
    void ResumeAnim() {}
    void SetFrameTime(float DelayTime);

    bool isRunAnim() const { return _isRunAnim; }
    void setIsRunAnim(bool value) { _isRunAnim = value; }
    bool isPause() const { return _isPause; }
    bool isLoop() const { return _isLoop; }
    void setIsLoop(bool value) { _isLoop = value; }
    bool isInit() const { return _isInit; }
    void setIsInit(bool value) { _isInit = value; }
    bool autoStart() const { return _autoStart; }
    void setAutoStart(bool value) { _autoStart = value; }

    void Dispose() override;

    std::int32_t AnimDirect = 0;
    float isTime = 0;
    float AnimDelay = 0;

  protected:
    virtual void captureRestPose() {}
    virtual void readOwnParams(const Utils::ParamTable&) {}
    virtual void restoreRestPose() {}
    // One frame of movement, `t` seconds into the current phase.
    virtual void animate(float /*t*/) {}

    float now() const;
    // Ends the current phase: the next phase's clock starts on the next frame.
    void nextPhase(std::int32_t phase);

  private:
    void readCommonParams(const Utils::ParamTable& Para);
    Events::EventHandlerFunction frameHandler();

    bool _isRunAnim = false;
    bool _isPause = false;
    bool _isLoop = false;
    bool _isInit = false;
    bool _autoStart = false;
};

// Reads `key` into `field` when the table has it; a missing key keeps the field.
void readParam(const Utils::ParamTable& Para, std::string_view key, float& field);
void readParam(const Utils::ParamTable& Para, std::string_view key, std::int32_t& field);
void readParam(const Utils::ParamTable& Para, std::string_view key, bool& field);

} // namespace Corvel::Core::Display::Anim
