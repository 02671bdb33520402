#pragma once
#include "core/display/DisplayObjectContainer.h"

#include <cstdint>
#include <string>

namespace windows {
class MultipleView;
}

namespace pages {

// One spot of the level map: a path marker, and the base of a level thumb. It shows the unlocked
// or the locked face of its level.
class SelectPointBase : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    // Set in the template: view 1 is the unlocked face, view 0 the locked one.
    engine::Ref<windows::MultipleView> BackGrooud_Obj;
    std::int32_t levelId = 0;
    std::string Name;

    virtual void init(std::int32_t levelid);
};

} // namespace pages
