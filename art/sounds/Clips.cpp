/*
 * Builds each effect by layering short voices into a silent buffer of fixed length. Single voices
 * go in through mix, and tables of notes through play, which is handed the voice to use. The
 * stereo clips finish by adding reverb made from everything mixed so far, so that call has to stay
 * last; the mono clips stay dry. Nothing here balances the overall level, so gains matter only
 * relative to the other layers of the same clip.
 */
#include "art/sounds/Clips.h"

#include "art/sounds/Filter.h"
#include "art/sounds/Mix.h"
#include "art/sounds/Synth.h"
#include "art/sounds/Voices.h"

#include <array>

namespace SoundGen {

namespace {

void addRoom(Audio& out, double wet) {
    // The whole reverb is computed from the dry mix before any of it is added, so it never feeds
    // on itself. It has the same length as the clip, so its tail stops where the clip does.
    add(out, room(out), wet);
}

// A gentle sung tone for held chords under a phrase.
Mono hum(double frequency, double seconds) {
    constexpr std::array<double, 3> Soft = {1.0, 0.25, 0.08};
    // The gate is the length less 0.5, so seconds must be greater than 0.5. A note of 1.0 s is
    // held for 0.5 s and has time to release before its end.
    return glideTone(
        steady(frequency), Soft,
        Envelope{.attack = 0.06, .decay = 0.5, .sustain = 0.5, .gate = seconds - 0.5, .release = 0.2},
        seconds);
}

// A closed-mouth note that sags a little in pitch, as a "nope" does.
Mono mutedNote(double frequency, double seconds) {
    constexpr std::array<double, 4> Hollow = {1.0, 0.45, 0.25, 0.12};
    // The pitch drops by 3%, about half a semitone, in 0.12 s: a note at 330 Hz ends near 320 Hz.
    const Mono tone = glideTone({frequency, frequency * 0.97, 0.12}, Hollow,
                                Envelope{.attack = 0.008, .gate = 0.09, .release = 0.02}, seconds);
    // Cutting above 900 Hz takes off the brightness, which gives the closed-mouth sound.
    return filtered(tone, Pass::Low, 900.0);
}

} // namespace

Audio buttonClip() {
    constexpr double Length = 0.09;
    // A high tap over a lower, rounder body keeps the click soft.
    constexpr std::array<Partial, 3> Tap = {{{1.0, 1.0, 0.010}, {0.5, 0.7, 0.020}, {2.7, 0.12, 0.004}}};
    Audio out = Audio::silence(1, Length);
    mix(out, strike(1320.0, Tap, Envelope{.attack = 0.001}, Length), {});
    return out;
}

Audio expClip() {
    constexpr double Length = 1.1;
    Audio out = Audio::silence(2, Length);
    constexpr std::array<double, 3> Thump = {1.0, 0.35, 0.1};
    // The low body of the blast: the pitch falls from 150 to 42 Hz in a quarter of a second.
    mix(out, glideTone({150.0, 42.0, 0.25}, Thump, Envelope{.attack = 0.003, .decay = 0.22}, Length), {});
    const Mono puff = noiseBurst(7, Envelope{.attack = 0.002, .decay = 0.12}, 0.6);
    // The filter closes from 2400 to 300 Hz, so the noise starts bright and turns dull, as a puff
    // of air does.
    mix(out, sweptFiltered(puff, Pass::Low, {2400.0, 300.0, 0.35}, 0.8), {.gain = 0.6});
    constexpr std::array<Hit, 6> Sparkle = {{{"E6", 0.06, 0.22, -0.5},
                                             {"A6", 0.13, 0.19, 0.45},
                                             {"C7", 0.21, 0.16, -0.3},
                                             {"G6", 0.30, 0.14, 0.6},
                                             {"E7", 0.40, 0.12, -0.55},
                                             {"D7", 0.52, 0.10, 0.3}}};
    // The bells get quieter as they go and switch sides from one to the next. The last starts at
    // 0.52 and lasts 0.55, ending at 1.07, inside the 1.1 s clip.
    play(out, Sparkle, bell, 0.55);
    addRoom(out, 0.18);
    return out;
}

Audio bombClip() {
    constexpr double Length = 0.4;
    Audio out = Audio::silence(1, Length);
    // A bubble's pitch rises as it closes; the tiny noise tick is the skin breaking.
    constexpr std::array<double, 2> Round = {1.0, 0.12};
    mix(out, glideTone({380.0, 1150.0, 0.035}, Round, Envelope{.attack = 0.001, .decay = 0.035}, Length), {});
    const Mono tick = noiseBurst(3, Envelope{.attack = 0.0005, .decay = 0.004}, 0.03);
    mix(out, filtered(tick, Pass::Band, 3000.0, 1.0), {.gain = 0.3});
    // Starts 12 ms late so that the pop is heard first, and ends at 0.392, just inside the clip.
    mix(out, bell(hz("E6"), 0.38), {.at = 0.012, .gain = 0.28});
    return out;
}

Audio levelChearClip() {
    constexpr double Length = 2.0;
    Audio out = Audio::silence(2, Length);
    constexpr std::array<Hit, 5> Arpeggio = {{{"G4", 0.00, 0.55, -0.4},
                                              {"C5", 0.09, 0.55, -0.2},
                                              {"E5", 0.18, 0.55, 0.0},
                                              {"G5", 0.27, 0.55, 0.2},
                                              {"C6", 0.36, 0.65, 0.4}}};
    // The notes climb in steps of 0.09 s, panned from left to right.
    play(out, Arpeggio, mallet, 0.8);
    constexpr std::array<Hit, 5> Chord = {{{"C5", 0.45, 0.30, -0.3},
                                           {"E5", 0.45, 0.28, 0.3},
                                           {"G5", 0.45, 0.26, -0.1},
                                           {"C6", 0.45, 0.24, 0.1},
                                           {"C4", 0.45, 0.35, 0.0}}};
    // The chord falls on the next step of the same beat, 0.45, and 0.45 + 1.55 fills the clip to
    // exactly 2.0 s. Moving it later means shortening it or lengthening the clip.
    play(out, Chord, bell, 1.55);
    constexpr std::array<Hit, 3> Sparkle = {
        {{"G6", 0.58, 0.12, -0.5}, {"C7", 0.70, 0.10, 0.5}, {"E7", 0.82, 0.08, 0.0}}};
    play(out, Sparkle, bell, 0.8);
    addRoom(out, 0.25);
    return out;
}

Audio gameOverClip() {
    constexpr double Length = 2.0;
    Audio out = Audio::silence(2, Length);
    // Each step a little later than the last, as if winding down.
    constexpr std::array<Hit, 4> Phrase = {{{"G5", 0.00, 0.55, 0.2},
                                            {"E5", 0.30, 0.55, -0.1},
                                            {"D5", 0.63, 0.55, 0.1},
                                            {"C5", 1.00, 0.65, 0.0}}};
    // The gaps grow from 0.30 to 0.33 to 0.37 s. The last note starts at 1.00 and lasts 1.0,
    // reaching the end of the clip.
    play(out, Phrase, mallet, 1.0);
    constexpr std::array<Hit, 3> Rest = {
        {{"C4", 1.00, 0.16, -0.3}, {"E4", 1.00, 0.13, 0.3}, {"G4", 1.00, 0.12, 0.0}}};
    // The hummed chord enters together with the final note and stays much quieter, so it supports
    // the phrase without covering it.
    play(out, Rest, hum, 1.0);
    addRoom(out, 0.3);
    return out;
}

Audio noMoreClip() {
    constexpr double Length = 1.2;
    Audio out = Audio::silence(2, Length);
    constexpr std::array<Hit, 2> UhOh = {{{"A5", 0.00, 0.45, -0.2}, {"F5", 0.16, 0.45, 0.2}}};
    play(out, UhOh, bell, 0.9);
    // The bubbles being swept up for a new deal: a rising whoosh, different noise on each side.
    constexpr Envelope Swell{.attack = 0.22, .decay = 0.18};
    for (const auto& [seed, pan] : std::array<std::pair<std::uint32_t, double>, 2>{{{11, -0.7}, {12, 0.7}}}) {
        const Mono whoosh =
            sweptFiltered(noiseBurst(seed, Swell, 0.85), Pass::Band, {500.0, 2600.0, 0.5}, 1.2);
        // Each whoosh starts at 0.32 and lasts 0.85, ending at 1.17 of 1.2 s. Two seeds keep the
        // sides different; with the same noise on both, the sound would collapse to the middle.
        mix(out, whoosh, {.at = 0.32, .gain = 0.3, .pan = pan});
    }
    addRoom(out, 0.2);
    return out;
}

Audio hurryUpClip() {
    constexpr double Length = 0.14;
    Audio out = Audio::silence(1, Length);
    mix(out, woodBlock(1050.0, Length), {});
    const Mono tick = noiseBurst(5, Envelope{.attack = 0.0005, .decay = 0.003}, 0.02);
    // A very short, quiet burst of noise around 2500 Hz sharpens the start of the wooden knock.
    mix(out, filtered(tick, Pass::Band, 2500.0, 1.0), {.gain = 0.2});
    return out;
}

Audio dropClip() {
    constexpr double Length = 0.24;
    Audio out = Audio::silence(1, Length);
    // Falling pitch: the bubble settling into place.
    constexpr std::array<double, 2> Round = {1.0, 0.15};
    // The reverse of the glide in bombClip, which rises; here the pitch falls from 620 to 250 Hz
    // in 0.1 s.
    mix(out, glideTone({620.0, 250.0, 0.1}, Round, Envelope{.attack = 0.004, .decay = 0.075}, Length), {});
    return out;
}

Audio wrongClip() {
    constexpr double Length = 0.42;
    Audio out = Audio::silence(1, Length);
    constexpr std::array<Hit, 2> Nope = {{{"E4", 0.00, 1.0}, {"C#4", 0.17, 1.0}}};
    // The second note starts at 0.17 and lasts 0.25, so it ends exactly with the 0.42 s clip.
    play(out, Nope, mutedNote, 0.25);
    return out;
}

} // namespace SoundGen
