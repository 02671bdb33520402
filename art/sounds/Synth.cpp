/*
 * Renders single notes sample by sample, as partials that decay separately, harmonics on a gliding
 * pitch, or seeded noise. An envelope shapes each of them over time, and a short taper then brings
 * the end to zero. Output depends on the arguments alone, so the same call gives the same samples.
 */
#include "art/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace SoundGen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Partials above this would fold back below Nyquist as inharmonic whistles.
constexpr double HighestPartial = 0.45 * SampleRate;

double timeOf(std::size_t frame) {
    return static_cast<double>(frame) / SampleRate;
}

// Every voice fades out over its last moments, so a note cut to length does not end in a click.
Mono tapered(Mono voice) {
    const std::size_t length = std::min(framesFor(0.02), voice.size());
    for (std::size_t i = 0; i < length; ++i) {
        const double weight =
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
        voice[voice.size() - 1 - i] *= weight;
    }
    return voice;
}

} // namespace

// Zero would stay zero through the shifts and exclusive ors in next, giving one constant value, so
// it is replaced.
Noise::Noise(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}

double Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state is a nonzero 32-bit number, so dividing by 2^31 and subtracting 1 gives values
    // strictly between -1 and 1.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

// The attack ends at level 1, where the decay begins, so there is no jump between them. With
// sustain and decay both 0.35, the level 0.35 seconds after the attack is 0.35 + 0.65 * 0.368,
// about 0.59.
double Envelope::at(double seconds) const {
    double level = seconds < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * seconds / attack)
                                    : sustain + (1.0 - sustain) * std::exp(-(seconds - attack) / decay);
    // The release scales whatever level has been reached, so a gate that closes during the attack
    // makes no step either.
    if (seconds > gate) {
        level *= std::exp(-(seconds - gate) / release);
    }
    return level;
}

double Glide::at(double time) const {
    // Zero seconds counts as already arrived, which is how steady holds its pitch without a
    // division by zero.
    const double progress = seconds > 0.0 ? std::min(time / seconds, 1.0) : 1.0;
    // Equal times give equal ratios: from 400 to 100, the halfway point is 200. `from` must not be
    // zero.
    return from * std::pow(to / from, progress);
}

Glide steady(double frequency) {
    return {frequency, frequency, 0.0};
}

Mono strike(double frequency, std::span<const Partial> partials, const Envelope& envelope, double seconds) {
    Mono out(framesFor(seconds));
    for (const Partial& partial : partials) {
        const double partialFrequency = frequency * partial.ratio;
        // The pitch is fixed here, so a partial is dropped as a whole. At 44100 Hz the limit is
        // 19845 Hz, and a ratio of 10 goes silent from 1984.5 Hz up.
        if (partialFrequency >= HighestPartial) {
            continue;
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = timeOf(i);
            out[i] += partial.gain * std::exp(-t / partial.decay) * std::sin(TwoPi * partialFrequency * t);
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= envelope.at(timeOf(i));
    }
    return tapered(std::move(out));
}

Mono glideTone(Glide pitch, std::span<const double> harmonics, const Envelope& envelope, double seconds) {
    Mono out(framesFor(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double frequency = pitch.at(t);
        double sum = 0.0;
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            const double number = static_cast<double>(h + 1);
            // Checked for each sample, since a glide can carry a harmonic across the limit in
            // mid-note.
            if (number * frequency < HighestPartial) {
                sum += harmonics[h] * std::sin(number * phase);
            }
        }
        out[i] = sum * envelope.at(t);
        // The phase is built up step by step because sin(TwoPi * frequency * t) would give the
        // wrong pitch while the frequency moves. Wrapping is harmless to the harmonics: a whole
        // multiple of a full turn is still full turns.
        phase = std::fmod(phase + TwoPi * frequency / SampleRate, TwoPi);
    }
    return tapered(std::move(out));
}

Mono noiseBurst(std::uint32_t seed, const Envelope& envelope, double seconds) {
    Noise noise(seed);
    Mono out(framesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = noise.next() * envelope.at(timeOf(i));
    }
    return tapered(std::move(out));
}

} // namespace SoundGen
