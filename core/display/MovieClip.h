#pragma once
#include "core/display/Sprite.h"
#include "core/utils/DynamicObject.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Renderer;
class SceneObject;
} // namespace engine

namespace Corvel::Core::Display {

// A Flash-style frame animation driven by the clip's own frame event, in one of two modes:
// a sprite sheet on the object's material (frames step the main texture offset, frame 1 at the
// top left, then along the rows), or a bare frame counter that only runs frame scripts.
// A clip advances at most one frame per frame event and no faster than its "speed".
class MovieClip : public Sprite {
  public:
    static constexpr std::string_view MOVIE_COMPLETED = "movie_completed";

    // Sprite-sheet mode. Para keys: "speed" (seconds between steps), "delay" (start delay,
    // hidden until it has passed), "reverse", "_moviecompletedata" (the completion payload),
    // "movie_handle_target" (the scene object receiving frame scripts), "start" (play at once).
    void init(std::int32_t trow, std::int32_t tcol, bool dSelf, bool loop,
              const Utils::ParamTable& Para = {});
    // Frame-counter mode: the same keys except "reverse".
    void init(std::int32_t totalframe, bool dSelf, bool loop, const Utils::ParamTable& Para = {});

    // Showing frame `frameNum` calls the operation `callHandleName` on the receiver's components.
    void addScriptAtFrame(std::int32_t frameNum, const std::string& callHandleName);
    void AddFrameNameAtFrame(const std::string& frameName, std::int32_t frameNum);

    void play();
    void stop();
    void gotoAndPlay(std::int32_t frame);
    void gotoAndPlay(const std::string& label);
    // Logs "Error===frame>totalFrames" for a frame outside 1..totalFrames.
    void gotoAndStop(std::int32_t frame);
    void gotoAndStop(const std::string& label);
    void nextFrame();
    void prevFrame();
    void playFromBegin();
    void playAndStopAtFrame(std::int32_t frame);
    void playAndStopAtFrame(std::int32_t from, std::int32_t to);
    void backAndStopAtFrame(std::int32_t frame);
    void backAndStopAtFrame(std::int32_t from, std::int32_t to);

    std::int32_t currentFrame() const { return _movie_currentFrame; }
    std::int32_t totalFrames() const { return _movie_totalframes; }
    bool hadMovie() const { return _movie_hadmovie; }
    void setMovie_handle_target(engine::SceneObject* target);

    void Dispose() override;

  protected:
    void disposeAsChild() override;

  private:
    void readParams(const Utils::ParamTable& Para, bool readReverse);
    void startIfAsked(const Utils::ParamTable& Para);
    Events::EventHandlerFunction frameHandler();
    void startPlaying();
    bool hasNextFrame() const;
    std::optional<std::int32_t> frameOfLabel(const std::string& label) const;

    void MovieFrameHandle();
    bool waitStartDelay(double now);
    void stepForwards(double now);
    void stepBackwards(double now);
    void showStep(std::int32_t frame, double now);
    void finish();

    void setCurrentFrame(std::int32_t frame, bool sframe);
    void runFrameScript(std::int32_t frame);
    engine::SceneObject* scriptReceiver() const;
    void showSheetCell(std::int32_t frame);
    engine::Renderer* renderer() const;
    void setDrawn(bool drawn);

    std::int32_t _movie_totalrow = 2;
    std::int32_t _movie_totalcol = 5;
    std::int32_t _movie_stopframe = -1;
    std::int32_t _movie_currentFrame = 0;
    std::int32_t _movie_totalframes = 10;
    bool _movie_isreverse = false;
    bool _movie_hadmovie = false;
    bool _movie_end = false;
    bool _movie_destroyself = false;
    bool _movie_animloop = false;
    engine::Value _moviecompletedata;
    float _movie_percentrow = 1;
    float _movie_percentcol = 1;
    float _movie_speed = 0.02f;
    double _movie_nexttime = 0;
    float _movie_delay = 0;
    engine::Ref<engine::SceneObject> _movie_handle_target;
    std::unique_ptr<Utils::DynamicObject> frameScript;
    std::unique_ptr<Utils::DynamicObject> frameNames;
};

} // namespace Corvel::Core::Display
