#pragma once
#include "core/display/DisplayObjectContainer.h"

namespace Corvel::Core::Display::Anim {
class AnimRotation;
}

namespace pages {

// The you-are-here marker of the level map, with a spinning glow behind it.
class LevelIcon : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    // Set in the template.
    engine::Ref<Corvel::Core::Display::Anim::AnimRotation> light;
    // The marker's x on its map page, Flash pixels.
    float beforeX = 0;

    // Takes the glow in and starts it spinning.
    void Init();
    // true: the glow goes out; false: it comes back, growing from nothing.
    void SetLightGone(bool BOOL);
    void Dispose() override;
};

} // namespace pages
