#pragma once
#include "core/display/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}

namespace windows {

// Shows one of several alternative child objects, e.g. the unlocked or the locked face of a
// level button.
class MultipleView : public Corvel::Core::Display::Sprite {
  public:
    void init(std::int32_t index);
    void SetView(std::int32_t Id);

    std::vector<engine::Ref<engine::SceneObject>> Objects;
    std::int32_t Index = 0;
};

} // namespace windows
