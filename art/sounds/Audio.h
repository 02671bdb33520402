#pragma once

#include <cstddef>
#include <vector>

namespace SoundGen {

inline constexpr int SampleRate = 44100;

// One voice before it is placed in a mix.
using Mono = std::vector<double>;

std::size_t framesFor(double seconds);
double secondsOf(std::size_t frames);

// Interleaved samples, one or two channels, full scale at ±1.
struct Audio {
    int channels = 1;
    std::vector<double> samples;

    static Audio silence(int channels, double seconds);

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double& at(std::size_t frame, int channel) { return samples[frame * channels + channel]; }
    double at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

} // namespace SoundGen
