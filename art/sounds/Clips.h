#pragma once

#include "art/sounds/Audio.h"

namespace SoundGen {

// One function per effect, named after the clip it renders. Levels are balanced later by normalising.
Audio buttonClip();
Audio expClip();
Audio bombClip();
Audio levelChearClip();
Audio gameOverClip();
Audio noMoreClip();
Audio hurryUpClip();
Audio dropClip();
Audio wrongClip();

} // namespace SoundGen
