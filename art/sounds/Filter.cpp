/*
 * Filters voices and makes the reverb, one sample at a time. filtered and sweptFiltered run a
 * voice through a single Biquad, with a fixed or a moving corner. room averages the channels of
 * its input and feeds the result to one Reverberator per channel, each with four combs side by
 * side followed by two allpass stages in a row. These objects remember earlier samples, so samples
 * must go through in order and each signal needs its own object.
 */
#include "art/sounds/Filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace SoundGen {

Biquad::Biquad(Pass kind, double frequency, double q) : pass(kind) {
    tune(frequency, q);
}

void Biquad::tune(double frequency, double q) {
    // The corner is capped at 0.45 of the sample rate, 19845 Hz, so it stays below half the rate,
    // where the formulas stop working. q must not be zero, since alpha divides by it.
    const double w0 = 2.0 * std::numbers::pi * std::min(frequency, 0.45 * SampleRate) / SampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (pass) {
    case Pass::Low:
        b0 = (1.0 - cosW) / 2.0;
        b1 = 1.0 - cosW;
        b2 = b0;
        break;
    case Pass::High:
        b0 = (1.0 + cosW) / 2.0;
        b1 = -(1.0 + cosW);
        b2 = b0;
        break;
    case Pass::Band:
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 here lets process leave that coefficient out. Tuning leaves z1 and z2 alone,
    // so a sweep can change the corner in mid-signal without restarting the filter.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0 * cosW / a0;
    a2 = (1.0 - alpha) / a0;
}

double Biquad::process(double input) {
    const double output = b0 * input + z1;
    // z1 must be updated before z2, because it needs the value z2 had after the previous sample.
    z1 = b1 * input - a1 * output + z2;
    z2 = b2 * input - a2 * output;
    return output;
}

Mono filtered(Mono voice, Pass pass, double frequency, double q) {
    Biquad filter(pass, frequency, q);
    for (double& sample : voice) {
        sample = filter.process(sample);
    }
    return voice;
}

Mono sweptFiltered(Mono voice, Pass pass, Glide corner, double q) {
    // Retuning every few samples is smooth enough and keeps sweeps cheap.
    constexpr std::size_t RetuneEvery = 32;
    Biquad filter(pass, corner.from, q);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        // 32 samples are about 0.7 ms. The first pass retunes at once, so the sweep starts from
        // the glide's value at time 0.
        if (i % RetuneEvery == 0) {
            filter.tune(corner.at(secondsOf(i)), q);
        }
        voice[i] = filter.process(voice[i]);
    }
    return voice;
}

namespace {

class DampedComb {
  public:
    explicit DampedComb(std::size_t length) : buffer(length) {}
    double process(double input) {
        constexpr double Feedback = 0.8;
        constexpr double Damping = 0.3;
        // The slot is read before it is overwritten, so the delay equals the buffer length, which
        // must not be zero.
        const double output = buffer[index];
        // The two weights add up to 1, so the smoothing never raises the level and a trip round
        // the loop keeps at most 0.8 of it. High tones lose more on each trip, so the echoes grow
        // duller as they fade.
        lowPassed = output * (1.0 - Damping) + lowPassed * Damping;
        buffer[index] = input + lowPassed * Feedback;
        index = (index + 1) % buffer.size();
        return output;
    }

  private:
    std::vector<double> buffer;
    std::size_t index = 0;
    double lowPassed = 0.0;
};

class Allpass {
  public:
    explicit Allpass(std::size_t length) : buffer(length) {}
    double process(double input) {
        const double delayed = buffer[index];
        buffer[index] = input + delayed * 0.5;
        index = (index + 1) % buffer.size();
        return delayed - input;
    }

  private:
    std::vector<double> buffer;
    std::size_t index = 0;
};

// Lengths in samples at 44.1 kHz, mutually prime so the echoes do not pile up into a pitch.
constexpr std::array<std::size_t, 4> CombLengths = {1116, 1277, 1422, 1557};
constexpr std::array<std::size_t, 2> AllpassLengths = {556, 341};
// Added to every delay of the second channel, so its combs run at 1139, 1300, 1445 and 1580. The
// two sides then echo differently, which gives width even though both receive the same input.
constexpr std::size_t StereoSpread = 23;

class Reverberator {
  public:
    explicit Reverberator(std::size_t spread) {
        for (std::size_t length : CombLengths) {
            combs.emplace_back(length + spread);
        }
        for (std::size_t length : AllpassLengths) {
            allpasses.emplace_back(length + spread);
        }
    }
    double process(double input) {
        double sum = 0.0;
        for (DampedComb& comb : combs) {
            sum += comb.process(input);
        }
        // Averaging keeps the level from growing with the number of combs.
        sum /= static_cast<double>(combs.size());
        for (Allpass& allpass : allpasses) {
            sum = allpass.process(sum);
        }
        return sum;
    }

  private:
    std::vector<DampedComb> combs;
    std::vector<Allpass> allpasses;
};

} // namespace

Audio room(const Audio& send) {
    // The result holds only the reverb, and the caller adds it to the dry sound. The shortest comb
    // delays the first echo by 1116 frames, about 25 ms.
    Audio wet{send.channels, std::vector<double>(send.samples.size())};
    std::vector<Reverberator> sides;
    for (int channel = 0; channel < send.channels; ++channel) {
        sides.emplace_back(static_cast<std::size_t>(channel) * StereoSpread);
    }
    for (std::size_t frame = 0; frame < send.frames(); ++frame) {
        double input = 0.0;
        for (int channel = 0; channel < send.channels; ++channel) {
            input += send.at(frame, channel);
        }
        input /= send.channels;
        for (int channel = 0; channel < send.channels; ++channel) {
            wet.at(frame, channel) = sides[static_cast<std::size_t>(channel)].process(input);
        }
    }
    return wet;
}

} // namespace SoundGen
