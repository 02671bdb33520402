#pragma once
#include "core/display/DisplayObject.h"

namespace Corvel::Core::Display::Anim {
class AnimUpDown;
}

namespace pages {

// The padlock laid over a map page whose levels are all still locked; it bobs gently.
class LevelLock : public Corvel::Core::Display::DisplayObject {
  public:
    // Set in the template, on a child of the lock so the bob does not fight its placement.
    engine::Ref<Corvel::Core::Display::Anim::AnimUpDown> MoveLock;

    void onStart() override;
};

} // namespace pages
