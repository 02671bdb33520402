#pragma once

#include "art/sounds/Audio.h"

#include <span>
#include <string_view>

namespace SoundGen {

// "C4" is middle C (MIDI 60); sharps as "F#5", flats as "Bb3".
int midiOf(std::string_view note);
double hz(int midi);
double hz(std::string_view note);

// The game's instruments; each renders one note of the given length.
using Voice = Mono (*)(double frequency, double seconds);
Mono mallet(double frequency, double seconds);
Mono bell(double frequency, double seconds);
Mono woodBlock(double frequency, double seconds);

// One note of a phrase.
struct Hit {
    std::string_view note;
    double at;
    double gain;
    double pan = 0.0;
};

void play(Audio& out, std::span<const Hit> phrase, Voice voice, double noteSeconds);

} // namespace SoundGen
