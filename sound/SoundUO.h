#pragma once

namespace sound {

// One sound that waits (further requests for its id are dropped) or is delayed.
struct SoundUO {
    int id = 0;
    float vol = 1;
    // Engine clock time when the entry was made; 0 makes the next frame take the time.
    float lastTime = 0;
    float waitTime = 0;
    // Seconds until it plays; 0 once played.
    float delayTime = 0;
};

} // namespace sound
