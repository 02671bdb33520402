/*
 * Renders a twelve-bar tune from a text score into one stereo loop. Each bar's text is parsed into
 * timed notes and chords, which are synthesised and added to two buffers: one heard directly and
 * one that feeds the room. Start times count in seconds from the top of the loop, and whatever
 * rings past the end is added to the beginning. The room can be worked out only when all parts are
 * in, so finishing is the last call.
 */
#include "art/sounds/Music.h"

#include "art/sounds/Filter.h"
#include "art/sounds/Mix.h"
#include "art/sounds/Synth.h"
#include "art/sounds/Voices.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace SoundGen {

namespace {

// 105 beats a minute makes a beat exactly 25200 samples, so the loop length is a whole number of them.
constexpr double Beat = 60.0 / 105.0;
constexpr int BeatsPerBar = 4;
constexpr int SlotsPerBar = 8;
// Half a beat, about 0.286 seconds.
constexpr double Slot = Beat * BeatsPerBar / SlotsPerBar;

// The melody on an eighth-note grid: a note starts a sound, "-" holds it, "." rests.
// One or two chords a bar share it equally.
struct Bar {
    std::string_view chords;
    // Eight marks fill a bar. They are placed by count alone, so leaving one out makes the later
    // notes of that bar start a slot early.
    std::string_view melody;
};

constexpr std::array<Bar, 12> Score = {{
    {"C", "E5 - G5 - C6 - G5 -"},
    {"Am", "A5 - G5 E5 - - C5 -"},
    {"F", "C5 - F5 A5 - G5 F5 -"},
    {"G", "B4 - D5 - G5 - - -"},
    {"C", "E5 - G5 - C6 - D6 -"},
    {"Am", "E6 - D6 C6 - - A5 -"},
    {"Dm", "F5 - A5 - D6 - C6 -"},
    {"G", "B5 - - G5 - - . ."},
    {"F", "A5 - - G5 F5 - A5 -"},
    {"G", "G5 - - F5 E5 - D5 -"},
    {"Em Am", "E5 - G5 - A5 - C6 -"},
    {"Dm G", "D6 - C6 - B5 - G5 -"},
}};
// From this bar on a bell doubles the melody an octave up, so the second half answers the first.
constexpr std::size_t DoubledFrom = 8;

constexpr double BarSeconds = Beat * BeatsPerBar;
// Twelve bars of four beats, about 27.4 seconds.
constexpr double LoopSeconds = BarSeconds * static_cast<double>(Score.size());

struct Note {
    double at;
    double length;
    int midi;
};

// Splits at spaces, treating a run of them as one. The results are views into the caller's text,
// which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        // The last word has no space after it, so find gives npos, and the minimum turns that into
        // the end of the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        found.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return found;
}

// "A5 - G5 E5 - - C5 -" gives A5 for two slots, G5 for one, E5 for three and C5 for two.
// `sounding` starts false in each bar, so a note cannot be held across a bar line.
std::vector<Note> melodyOf(const Bar& bar, double barStart) {
    std::vector<Note> notes;
    bool sounding = false;
    const std::vector<std::string_view> slots = words(bar.melody);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::string_view mark = slots[slot];
        // A hold with nothing sounding, at the start of a bar or after a rest, falls through to
        // midiOf, which throws for "-".
        if (mark == "-" && sounding) {
            notes.back().length += Slot;
        } else if (mark == ".") {
            sounding = false;
        } else {
            notes.push_back({barStart + static_cast<double>(slot) * Slot, Slot, midiOf(mark)});
            sounding = true;
        }
    }
    return notes;
}

struct Chord {
    double at;
    double length;
    int root;
    bool minor;
};

// The names share the bar equally, so "Dm G" gives two chords of two beats each.
std::vector<Chord> chordsOf(const Bar& bar, double barStart) {
    const std::vector<std::string_view> names = words(bar.chords);
    const double length = BarSeconds / static_cast<double>(names.size());
    std::vector<Chord> chords;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        const bool minor = name.ends_with('m');
        const std::string root(name.substr(0, minor ? name.size() - 1 : name.size()));
        // midiOf wants an octave, so "0" is added and then divided out again: "Am" loses its m,
        // "A0" is 21, and 21 % 12 leaves pitch class 9.
        chords.push_back(
            {barStart + static_cast<double>(i) * length, length, midiOf(root + "0") % 12, minor});
    }
    return chords;
}

// The pitch class placed in the octave that starts at `lowest`: fixed windows give close voicings that
// move by small steps from chord to chord.
int inWindow(int pitchClass, int lowest) {
    // The remainder of a negative number is negative in C++, hence the extra 12. Pitch class 0
    // with `lowest` 55 gives -7, then 5, so the note is 60. Results run from `lowest` to `lowest`
    // + 11.
    return lowest + ((pitchClass - lowest) % 12 + 12) % 12;
}

// Gives pitch classes, not notes, leaving the octave to inWindow. A minor is 9, 0, 4: root, three
// semitones up, seven semitones up.
std::array<int, 3> triad(const Chord& chord) {
    return {chord.root, (chord.root + (chord.minor ? 3 : 4)) % 12, (chord.root + 7) % 12};
}

// Plays the parts into two buffers that have the full loop length from the start. Parts only ever
// add to them, so bars and instruments can come in any order as long as finish is last.
class Band {
  public:
    Band() : dry(Audio::silence(2, LoopSeconds)), send(Audio::silence(2, LoopSeconds)) {}

    void melody(const Note& note, bool doubled) {
        const double frequency = hz(note.midi);
        // The extra 0.8 seconds let the bar ring on under the notes that follow instead of
        // stopping at the written length.
        place(mallet(frequency, note.length + 0.8), {.at = note.at, .gain = 0.5}, 0.35);
        if (doubled) {
            place(bell(2.0 * frequency, note.length + 0.8), {.at = note.at, .gain = 0.09, .pan = 0.3}, 0.5);
        }
    }

    void pad(const Chord& chord) {
        constexpr std::array<double, 4> Warm = {1.0, 0.35, 0.15, 0.06};
        // The release begins when the chord ends. The 1.5 seconds rendered beyond that let it fall
        // to about 1.4 percent before the voice is cut.
        const Envelope swell{.attack = 0.25, .sustain = 1.0, .gate = chord.length, .release = 0.35};
        for (int pitchClass : triad(chord)) {
            const double frequency = hz(inWindow(pitchClass, 55));
            // Two voices a few cents apart, one each side, for a slow chorus.
            for (const double detune : {-1.0, 1.0}) {
                // For 220 Hz the pair is 219.45 and 220.55 Hz, which drift in and out of step 1.1
                // times a second.
                const Mono voice =
                    glideTone(steady(frequency * (1.0 + 0.0025 * detune)), Warm, swell, chord.length + 1.5);
                place(voice, {.at = chord.at, .gain = 0.07, .pan = 0.35 * detune}, 0.6);
            }
        }
    }

    void bass(const Chord& chord) {
        // Roots stay between MIDI 40 and 51, below the pad, whose lowest note is 55.
        const int root = inWindow(chord.root, 40);
        const int fifth = root + 7;
        // Root held, a pickup, the fifth; a two-beat chord gets the first half.
        const std::array<Note, 4> pattern = {{{0.0, 1.5 * Beat, root},
                                              {1.5 * Beat, 0.5 * Beat, root},
                                              {2.0 * Beat, 1.5 * Beat, fifth},
                                              {3.5 * Beat, 0.5 * Beat, root}}};
        constexpr std::array<double, 3> Round = {1.0, 0.5, 0.2};
        for (const Note& note : pattern) {
            // A two-beat chord stops at the third entry, which starts exactly where the next chord
            // does. The 0.01 second margin keeps rounding from letting that entry through.
            if (note.at >= chord.length - 0.01) {
                break;
            }
            // The gate closes 0.03 seconds early, so a repeated root is heard as a new note.
            const Envelope pluck{
                .attack = 0.008, .decay = 0.35, .sustain = 0.35, .gate = note.length - 0.03, .release = 0.06};
            place(glideTone(steady(hz(note.midi)), Round, pluck, note.length + 0.5),
                  {.at = chord.at + note.at, .gain = 0.4}, 0.0);
        }
    }

    void drums(std::size_t barIndex, double barStart) {
        constexpr std::array<double, 1> Pure = {1.0};
        for (const double beat : {0.0, 2.0}) {
            // The drum's pitch falls from 130 to 48 Hz within 0.09 seconds and then holds while
            // the level dies away.
            place(glideTone({130.0, 48.0, 0.09}, Pure, Envelope{.attack = 0.002, .decay = 0.16}, 0.4),
                  {.at = barStart + beat * Beat, .gain = 0.55}, 0.0);
        }
        std::vector<double> snaps = {1.0, 3.0};
        // The last bar adds a pickup snap that leads back to the top.
        if (barIndex + 1 == Score.size()) {
            snaps.push_back(3.5);
        }
        for (const double beat : snaps) {
            // Each snap gets its own seed, so no two share the same noise. Doubling the beat keeps
            // 3 and 3.5 apart as 6 and 7. Seeds run from 102 to 195, clear of the ones from 1000
            // up used below.
            const auto seed =
                static_cast<std::uint32_t>(100 + barIndex * 8 + static_cast<std::size_t>(beat * 2));
            const Mono noise = noiseBurst(seed, Envelope{.attack = 0.001, .decay = 0.045}, 0.25);
            place(filtered(noise, Pass::Band, 1700.0, 0.9), {.at = barStart + beat * Beat, .gain = 0.16},
                  0.5);
        }
        for (int slot = 0; slot < SlotsPerBar; ++slot) {
            const auto seed =
                static_cast<std::uint32_t>(1000 + barIndex * SlotsPerBar + static_cast<std::size_t>(slot));
            const Mono noise = noiseBurst(seed, Envelope{.attack = 0.006, .decay = 0.022}, 0.09);
            // Odd slots fall between the beats and are played louder, which gives the off-beat its
            // lift.
            const double accent = slot % 2 == 1 ? 1.0 : 0.55;
            place(filtered(noise, Pass::High, 7000.0),
                  {.at = barStart + slot * Slot, .gain = 0.1 * accent, .pan = 0.25}, 0.2);
        }
    }

    Audio finish() {
        // Going through looped lets the room's tail from the last bar sound under the first. This
        // changes `dry` itself, so a second call would add the room again.
        add(dry, looped(send, room), 0.5);
        return dry;
    }

  private:
    // The room copy has the same time and pan and only a scaled gain. A send of zero keeps the
    // bass and the low drum out of the room altogether.
    void place(const Mono& voice, Placement placement, double roomSend) {
        mix(dry, voice, placement, Edge::Wrap);
        if (roomSend > 0.0) {
            mix(send, voice, {placement.at, placement.gain * roomSend, placement.pan}, Edge::Wrap);
        }
    }

    Audio dry;
    Audio send;
};

} // namespace

Audio music() {
    Band band;
    for (std::size_t barIndex = 0; barIndex < Score.size(); ++barIndex) {
        const Bar& bar = Score[barIndex];
        const double barStart = static_cast<double>(barIndex) * BarSeconds;
        for (const Note& note : melodyOf(bar, barStart)) {
            band.melody(note, barIndex >= DoubledFrom);
        }
        for (const Chord& chord : chordsOf(bar, barStart)) {
            band.pad(chord);
            band.bass(chord);
        }
        band.drums(barIndex, barStart);
    }
    return band.finish();
}

} // namespace SoundGen
