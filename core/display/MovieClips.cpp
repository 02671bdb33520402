/*
 * Shows one of several child sprites at a time, chosen by frame number or label. Init sets the
 * frame count and empties the lists, addMovies fills them, and gotoAndStop swaps the visible
 * sprite through showFrame. Frames count from 1, so frame n is moviesArr[n - 1].
 */
#include "core/display/MovieClips.h"

#include "core/display/MovieClip.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"

namespace Corvel::Core::Display {

void MovieClips::Init(bool add) {
    // The count comes from the templates, even when no children are made yet.
    _movie_totalframes = static_cast<std::int32_t>(movieClips_link.size());
    moviesArr.clear();
    _frameNameHas = Utils::paramTable();
    if (add) {
        addMovies();
    }
}

void MovieClips::addMovies() {
    for (std::size_t i = 0; i < movieClips_link.size(); ++i) {
        Sprite& copy = movieClips_link[i].instantiate(world());
        // addChild renames the copy, so the label is taken first.
        const std::string name = copy.sceneObject().name();
        addChild(&copy, true);
        copy.setVisible(false);
        moviesArr.emplace_back(&copy);
        setFrameName(static_cast<std::int32_t>(i) + 1, name);
    }
}

void MovieClips::setFrameName(std::int32_t frame, const std::string& Name) {
    Utils::setParam(_frameNameHas, Name, frame);
}

void MovieClips::gotoAndStop(std::int32_t frame) {
    if (frame <= 0 || frame > _movie_totalframes) {
        engine::Log::write("Error===frame>totalFrames");
        return;
    }
    // Asking for the current frame again changes nothing, so a MovieClip shown there plays on
    // instead of restarting.
    if (frame != _movie_currentFrame) {
        showFrame(frame);
    }
}

void MovieClips::gotoAndStop(const std::string& label) {
    gotoAndStop(_frameNameHas[label].asInt());
}

void MovieClips::showFrame(std::int32_t frame) {
    if (Sprite* current = _currentClip.get()) {
        hide(*current);
    }
    _movie_currentFrame = frame;
    const auto index = static_cast<std::size_t>(frame - 1);
    // A valid frame may have no sprite before addMovies has run; the number is then recorded and
    // nothing is shown.
    _currentClip = index < moviesArr.size() ? moviesArr[index].get() : nullptr;
    if (Sprite* next = _currentClip.get()) {
        show(*next);
    }
}

void MovieClips::hide(Sprite& clip) {
    if (auto movie = dynamic_cast<MovieClip*>(&clip)) {
        // Removes the clip's frame listener, so its steps and frame scripts do not go on while it
        // is hidden.
        movie->stop();
    }
    clip.setVisible(false);
}

void MovieClips::show(Sprite& clip) {
    clip.setVisible(true);
    if (auto movie = dynamic_cast<MovieClip*>(&clip)) {
        movie->playFromBegin();
    }
}

} // namespace Corvel::Core::Display
