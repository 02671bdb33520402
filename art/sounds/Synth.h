#pragma once

#include "art/sounds/Audio.h"

#include <cstdint>
#include <span>

namespace SoundGen {

// White noise from a fixed seed, so every build renders the same bytes.
class Noise {
  public:
    explicit Noise(std::uint32_t seed);
    double next();

  private:
    std::uint32_t state;
};

// Attack (raised cosine), exponential fall towards the sustain level, exponential release after the gate.
// The defaults give a flat level with a short attack.
struct Envelope {
    double attack = 0.002;
    double decay = 1e9;
    double sustain = 0.0;
    double gate = 1e9;
    double release = 0.05;

    double at(double seconds) const;
};

// Exponential pitch (or cutoff) movement from `from` to `to` over `seconds`, then held.
struct Glide {
    double from;
    double to;
    double seconds;

    double at(double time) const;
};

Glide steady(double frequency);

// One mode of a struck body: frequency ratio, level, and decay time constant in seconds.
struct Partial {
    double ratio;
    double gain;
    double decay;
};

// Mallets, bells and wood: each partial rings down on its own.
Mono strike(double frequency, std::span<const Partial> partials, const Envelope& envelope, double seconds);

// A tone of harmonics (gain of the 1st, 2nd, ... harmonic) that follows a pitch glide.
Mono glideTone(Glide pitch, std::span<const double> harmonics, const Envelope& envelope, double seconds);

Mono noiseBurst(std::uint32_t seed, const Envelope& envelope, double seconds);

} // namespace SoundGen
