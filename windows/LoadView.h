#pragma once
#include "core/display/DisplayObject.h"

#include <cstdint>

namespace windows {

// A spinning busy mark: turns Load_mc a fixed step on every frame event.
class LoadView : public Corvel::Core::Display::DisplayObject {
  public:
    // Places the spinner at Flash (tmp_x, tmp_y) and starts it.
    void init(float tmp_x, float tmp_y);
    void start();
    void DoHandle();
    void Dispose() override;

    engine::Ref<Corvel::Core::Display::DisplayObject> Load_mc;
    std::int32_t angle = 0;
    std::int32_t rotate_rate = 12;
};

} // namespace windows
