/*
 * Holds the table of sounds with the level and length each must reach, renders an entry and checks
 * the result. finished calls the entry's render function and then cleans it up by one of two
 * routes, for effects or for loops. problems compares measured levels with the same target and
 * returns one message for each miss, so rendering and checking share their loudness figures.
 */
#include "art/sounds/Catalog.h"

#include "art/sounds/Clips.h"
#include "art/sounds/Mix.h"
#include "art/sounds/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace SoundGen {

namespace {

constexpr double EffectRmsDb = -18.0;
constexpr double MusicRmsDb = -22.0;
constexpr double LoudnessToleranceDb = 2.0;
// Rendering aims below the limit so that rounding to 16 bits cannot cross it.
constexpr double RenderCeilingDb = -1.5;
constexpr double PeakLimitDb = -1.0;
constexpr double EffectEndsLimitDb = -60.0;
constexpr double LoopStartLimitDb = -40.0;

constexpr Target Effect{Use::Effect, EffectRmsDb, 0.08, 1.5};
// The longer limit suits the two jingles, which render at exactly 2.0 s; the length check accepts
// a value equal to its limit.
constexpr Target Jingle{Use::Effect, EffectRmsDb, 0.08, 2.0};
constexpr Target Loop{Use::Loop, MusicRmsDb, 16.0, 32.0};

constexpr std::array<SoundFile, 10> Sounds = {{
    {"clip1.wav", "ButtonClip", buttonClip, Effect},
    {"clip2.wav", "ExpClip", expClip, Effect},
    {"clip3.wav", "BombClip", bombClip, Effect},
    {"clip4.wav", "LevelChearClip", levelChearClip, Jingle},
    {"clip5.wav", "GameOverClip", gameOverClip, Jingle},
    {"clip6.wav", "NoMoreClip", noMoreClip, Effect},
    {"clip7.wav", "HurryUpClip", hurryUpClip, Effect},
    {"clip8.wav", "DropClip", dropClip, Effect},
    {"clip9.wav", "WrongClip", wrongClip, Effect},
    {"music.wav", "music", music, Loop},
}};

std::string describe(std::string_view what, double value, std::string_view limit) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3);
    text << what << ' ' << value << ' ' << limit;
    return text.str();
}

} // namespace

std::span<const SoundFile> catalog() {
    return Sounds;
}

Audio finished(const SoundFile& sound) {
    Audio audio = sound.render();
    if (sound.target.use == Use::Effect) {
        // The order matters: an offset left in place would be shaped by the fades, and fading
        // changes the loudness, so normalising comes last.
        removeDc(audio);
        const double seconds = secondsOf(audio.frames());
        // The fade out is a fifth of the clip, at most 0.15 s. A 0.09 s click gets 0.018 s, and
        // clips of 0.75 s or more get the full 0.15 s.
        fadeEdges(audio, 0.0015, std::min(0.15, 0.2 * seconds));
        normalise(audio, sound.target.rmsDb, RenderCeilingDb);
    } else {
        // A loop gets no fades, since they would leave a dip at every repeat. Its start is moved
        // to a quiet frame instead.
        normalise(audio, sound.target.rmsDb, RenderCeilingDb);
        startAtQuietestFrame(audio, 0.02);
    }
    return audio;
}

std::vector<std::string> problems(const SoundFile& sound, const Audio& audio, const Levels& levels) {
    const Target& target = sound.target;
    std::vector<std::string> found;
    if (levels.peakDb > PeakLimitDb) {
        // The limits are written out in these messages, so changing PeakLimitDb or
        // LoudnessToleranceDb means editing the text too.
        found.push_back(describe("peak", levels.peakDb, "dBFS is above -1 dBFS"));
    }
    if (std::abs(levels.rmsDb - target.rmsDb) > LoudnessToleranceDb) {
        found.push_back(describe("RMS", levels.rmsDb, "dBFS is more than 2 dB off its target"));
    }
    if (levels.seconds < target.minSeconds || levels.seconds > target.maxSeconds) {
        found.push_back(describe("length", levels.seconds, "s is out of range"));
    }
    const double endsLimitDb = target.use == Use::Effect ? EffectEndsLimitDb : LoopStartLimitDb;
    if (levels.endsDb > endsLimitDb) {
        found.push_back(describe("end sample", levels.endsDb, "dBFS clicks"));
    }
    if (target.use == Use::Loop) {
        if (audio.channels != 2) {
            found.emplace_back("the loop is not stereo");
        }
        // The jump from the last frame back to the first may be no larger than the ordinary step,
        // or the repeat could be heard.
        if (levels.seamStep > levels.ordinaryStep) {
            found.push_back(
                describe("seam step", levels.seamStep, "is larger than the loop's ordinary steps"));
        }
    }
    return found;
}

} // namespace SoundGen
