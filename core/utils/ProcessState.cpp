/*
 * Lets each part clear its own static state, so that nothing set in one test carries into the
 * next; the display settings return to defaults through a null argument.
 */
#include "core/utils/ProcessState.h"

#include "core/display/DisplayObject.h"
#include "core/display/DisplaySettings.h"
#include "core/display/ScreenAdaptation.h"
#include "core/display/SimpleButton.h"
#include "core/utils/CoordinateSystem.h"
#include "core/utils/ReflectionHolder.h"

namespace Corvel::Core {

void resetProcessState() {
    Display::ScreenAdaptation::reset();
    Display::SimpleButton::reset();
    Display::DisplayObject::reset();
    Display::DisplaySettings::use(nullptr);
    Utils::CoordinateSystem::reset();
    Utils::ReflectionHolder::reset();
}

} // namespace Corvel::Core
