#pragma once

#include "art/sounds/Audio.h"

namespace SoundGen {

// The background tune: one seamless loop, whose note tails wrap round into its start.
Audio music();

} // namespace SoundGen
