#pragma once
#include "sound/SoundBase.h"

namespace sound {

// The background music. The music source comes with the scene and starts by itself; the game
// only mutes and unmutes it.
class MusicManage : public SoundBase {
  public:
    // Sets up the scene object's source with the generated loop of the data folder
    // (sounds/music.wav): looping, started when the object starts.
    void useBuiltInMusic();
};

} // namespace sound
