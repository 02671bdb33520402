#pragma once
#include "core/display/DisplayObject.h"

namespace Corvel::Core::Fonts {

// Carries no behaviour of its own; templates that hold one keep working.
class UText : public Display::DisplayObject {};

} // namespace Corvel::Core::Fonts
