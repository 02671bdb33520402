/*
 * Measures a finished clip without changing it: its duration, peak and RMS levels, the level at
 * its two ends, and the size of the jump where a loop starts over. Amplitudes are gathered in
 * linear form and turned into decibels at the end. The two step sizes stay linear, so the seam can
 * be compared directly with ordinary movement in the same clip.
 */
#include "art/sounds/Levels.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

namespace {

// Floor for silence, so that no level reads as minus infinity.
constexpr double SilenceDb = -120.0;

// Needs at least one frame, since frames() - 1 would otherwise wrap round to a huge index. measure
// returns early for an empty clip before it gets here.
double largestSeamStep(const Audio& audio) {
    const std::size_t last = audio.frames() - 1;
    double step = 0.0;
    for (int channel = 0; channel < audio.channels; ++channel) {
        step = std::max(step, std::abs(audio.at(0, channel) - audio.at(last, channel)));
    }
    return step;
}

double largeOrdinaryStep(const Audio& audio) {
    std::vector<double> steps;
    steps.reserve(audio.samples.size());
    for (int channel = 0; channel < audio.channels; ++channel) {
        for (std::size_t frame = 1; frame < audio.frames(); ++frame) {
            steps.push_back(std::abs(audio.at(frame, channel) - audio.at(frame - 1, channel)));
        }
    }
    if (steps.empty()) {
        return 0.0;
    }
    // With 2000 steps the rank is 1998, which leaves one step above it. The integer division keeps
    // the rank below the size, and nth_element puts only that value in place without sorting the
    // rest.
    const auto rank = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), rank, steps.end());
    return *rank;
}

} // namespace

double toDb(double amplitude) {
    // An amplitude of 1.0 reads 0 dB and 0.5 about -6 dB; zero must not reach the logarithm.
    return amplitude > 0.0 ? std::max(20.0 * std::log10(amplitude), SilenceDb) : SilenceDb;
}

double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

double rms(const Audio& audio) {
    if (audio.samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (double sample : audio.samples) {
        sum += sample * sample;
    }
    return std::sqrt(sum / static_cast<double>(audio.samples.size()));
}

double peak(const Audio& audio) {
    double top = 0.0;
    for (double sample : audio.samples) {
        top = std::max(top, std::abs(sample));
    }
    return top;
}

Levels measure(const Audio& audio) {
    Levels levels;
    levels.seconds = secondsOf(audio.frames());
    levels.peakDb = toDb(peak(audio));
    levels.rmsDb = toDb(rms(audio));
    // An empty clip keeps 0.0 for its ends and steps, while its peak and RMS already read -120 dB.
    if (audio.frames() == 0) {
        return levels;
    }
    double ends = 0.0;
    for (int channel = 0; channel < audio.channels; ++channel) {
        ends =
            std::max({ends, std::abs(audio.at(0, channel)), std::abs(audio.at(audio.frames() - 1, channel))});
    }
    levels.endsDb = toDb(ends);
    levels.seamStep = largestSeamStep(audio);
    levels.ordinaryStep = largeOrdinaryStep(audio);
    return levels;
}

} // namespace SoundGen
