#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/Sprite.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Core::Display {

// Several child sprites used as the frames of one clip: one of them is shown at a time, and a
// frame that is itself a MovieClip plays from its beginning when it is shown.
class MovieClips : public DisplayObjectContainer {
  public:
    // One template per frame, set in the object template.
    std::vector<engine::Template<Sprite>> movieClips_link;
    std::vector<engine::Ref<Sprite>> moviesArr;

    void Init(bool add);
    // Makes a hidden child of every template, labelled with the template's name.
    void addMovies();
    void setFrameName(std::int32_t frame, const std::string& Name);
    // Logs "Error===frame>totalFrames" for a frame outside 1..totalFrames.
    void gotoAndStop(std::int32_t frame);
    void gotoAndStop(const std::string& label);

    // Separate sprites have no timeline of their own to run.
    void play() {}
    void stop() {}
    void nextFrame() {}
    void prevFrame() {}
    void gotoAndPlay(std::int32_t) {}
    void gotoAndPlay(const std::string&) {}

    Sprite* currentClip() const { return _currentClip.get(); }
    std::int32_t currentFrame() const { return _movie_currentFrame; }
    std::int32_t totalFrames() const { return _movie_totalframes; }

  private:
    void showFrame(std::int32_t frame);
    static void hide(Sprite& clip);
    static void show(Sprite& clip);

    engine::Ref<Sprite> _currentClip;
    Utils::ParamTable _frameNameHas;
    std::int32_t _movie_currentFrame = -1;
    std::int32_t _movie_totalframes = 10;
};

} // namespace Corvel::Core::Display
