#pragma once

#include "art/sounds/Audio.h"
#include "art/sounds/Synth.h"

namespace SoundGen {

enum class Pass { Low, High, Band };

// Second-order filter (the usual audio-cookbook biquad); retunable while running for sweeps.
class Biquad {
  public:
    Biquad(Pass pass, double frequency, double q);
    void tune(double frequency, double q);
    double process(double input);

  private:
    Pass pass;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

Mono filtered(Mono voice, Pass pass, double frequency, double q = 0.707);

// Filter whose corner follows a glide: puffs that darken, whooshes that rise.
Mono sweptFiltered(Mono voice, Pass pass, Glide corner, double q);

// A small room: damped feedback combs into allpasses, with slightly different lengths per channel for
// width. Returns only the reverberation, the same size and layout as the input.
Audio room(const Audio& send);

} // namespace SoundGen
