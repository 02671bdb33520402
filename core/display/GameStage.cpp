/*
 * Runs the inherited start first, then Init.
 */
#include "core/display/GameStage.h"

namespace Corvel::Core::Display {

void GameStage::onStart() {
    Stage::onStart();
    Init();
}

} // namespace Corvel::Core::Display
