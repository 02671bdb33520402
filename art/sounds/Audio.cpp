/*
 * Converts between seconds and whole frames at the fixed sample rate, rounding to the nearest
 * frame, and makes zero-filled audio; 0.09 s becomes 3969 frames.
 */
#include "art/sounds/Audio.h"

#include <cmath>

namespace SoundGen {

std::size_t framesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

double secondsOf(std::size_t frames) {
    return static_cast<double>(frames) / SampleRate;
}

Audio Audio::silence(int channels, double seconds) {
    return Audio{channels, std::vector<double>(framesFor(seconds) * static_cast<std::size_t>(channels))};
}

} // namespace SoundGen
