/*
 * Starts the endless bob of the lock's child after the base start, if one is set.
 */
#include "pages/LevelLock.h"

#include "core/display/anim/AnimUpDown.h"
#include "core/utils/ParamTable.h"

namespace pages {

void LevelLock::onStart() {
    DisplayObject::onStart();
    if (auto* bob = MoveLock.get()) {
        bob->Init(Corvel::Core::Utils::paramTable({{"isLoop", true}, {"autoStart", true}}));
    }
}

} // namespace pages
