#include "art/sounds/Voices.h"

#include "art/sounds/Mix.h"
#include "art/sounds/Synth.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace SoundGen {

int midiOf(std::string_view note) {
    constexpr std::string_view Letters = "CDEFGAB";
    constexpr std::array<int, 7> Semitones = {0, 2, 4, 5, 7, 9, 11};
    const auto letter = note.empty() ? std::string_view::npos : Letters.find(note.front());
    if (letter == std::string_view::npos || note.size() < 2) {
        throw std::invalid_argument("not a note: " + std::string(note));
    }
    int semitone = Semitones[letter];
    std::size_t next = 1;
    if (note[next] == '#' || note[next] == 'b') {
        semitone += note[next] == '#' ? 1 : -1;
        ++next;
    }
    if (next + 1 != note.size() || note[next] < '0' || note[next] > '8') {
        throw std::invalid_argument("not a note: " + std::string(note));
    }
    return 12 * (note[next] - '0' + 1) + semitone;
}

double hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double hz(std::string_view note) {
    return hz(midiOf(note));
}

// A marimba bar: the fundamental with its 4th and 10th partials, which die away first.
Mono mallet(double frequency, double seconds) {
    constexpr std::array<Partial, 3> Bar = {{{1.0, 1.0, 0.45}, {4.0, 0.22, 0.06}, {10.0, 0.05, 0.02}}};
    return strike(frequency, Bar, Envelope{.attack = 0.003}, seconds);
}

// A small bright bell, soft inharmonic partials over a ringing fundamental.
Mono bell(double frequency, double seconds) {
    constexpr std::array<Partial, 5> Bell = {
        {{1.0, 1.0, 0.7}, {2.0, 0.25, 0.35}, {2.76, 0.15, 0.22}, {5.4, 0.06, 0.09}, {8.93, 0.025, 0.05}}};
    return strike(frequency, Bell, Envelope{.attack = 0.002}, seconds);
}

// A hollow block: few modes, all damped within a few hundredths of a second.
Mono woodBlock(double frequency, double seconds) {
    constexpr std::array<Partial, 3> Block = {{{1.0, 1.0, 0.03}, {2.6, 0.3, 0.014}, {4.3, 0.1, 0.008}}};
    return strike(frequency, Block, Envelope{.attack = 0.0008}, seconds);
}

void play(Audio& out, std::span<const Hit> phrase, Voice voice, double noteSeconds) {
    for (const Hit& hit : phrase) {
        mix(out, voice(hz(hit.note), noteSeconds), {.at = hit.at, .gain = hit.gain, .pan = hit.pan});
    }
}

} // namespace SoundGen
