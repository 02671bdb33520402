#pragma once
#include "core/display/Stage.h"

namespace Corvel::Core::Display {

// The scene's one stage: it starts the program when its scene object starts.
class GameStage : public Stage {
  public:
    void onStart() override;
};

} // namespace Corvel::Core::Display
