#pragma once
#include "core/display/DisplayObjectContainer.h"

#include <cstdint>

namespace game {

// The banner beside the progress bar: "Mission" while playing, "Completed" once passed.
class missionTxt : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> MissTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> CompletedTxt;

    void init();
    // 1 shows "Mission", anything else "Completed".
    void gotoAndStop(std::int32_t n);

  private:
    Corvel::Core::Display::DisplayObjectContainer& captionHolder(std::string_view text);
};

} // namespace game
