/*
 * Adds mono voices and whole clips into a mono or stereo clip, and finishes clips in place with
 * fades, offset removal, level setting and a choice of loop start. Sums are not limited as they
 * build up, so they can pass 1.0; normalise is the step that holds the peak to a ceiling. Samples
 * lie frame by frame with the channels interleaved, so whole frames can be moved as one flat run.
 */
#include "art/sounds/Mix.h"

#include "art/sounds/Levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace SoundGen {

void mix(Audio& out, const Mono& voice, Placement placement, Edge edge) {
    const std::size_t frames = out.frames();
    if (frames == 0) {
        return;
    }
    // Equal-power panning keeps a voice equally loud wherever it sits.
    const double angle = (std::clamp(placement.pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // In the centre the angle is pi/4, so each side gets about 0.707 of the gain and the two
    // squares add up to full power. A mono clip takes the plain gain and ignores pan.
    const std::array<double, 2> gains =
        out.channels == 1
            ? std::array<double, 2>{placement.gain, 0.0}
            : std::array<double, 2>{placement.gain * std::cos(angle), placement.gain * std::sin(angle)};
    const std::size_t start = framesFor(placement.at);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t frame = start + i;
        if (frame >= frames) {
            if (edge == Edge::Cut) {
                return;
            }
            // The remainder also covers a voice longer than the loop: with 100 frames, frame 250
            // lands on 50 and adds to what is already there.
            frame %= frames;
        }
        for (int channel = 0; channel < out.channels; ++channel) {
            out.at(frame, channel) += gains[static_cast<std::size_t>(channel)] * voice[i];
        }
    }
}

void add(Audio& out, const Audio& other, double gain) {
    // Only the part that both clips share is summed, so `out` keeps its length.
    for (std::size_t i = 0; i < out.samples.size() && i < other.samples.size(); ++i) {
        out.samples[i] += gain * other.samples[i];
    }
}

Audio looped(const Audio& loop, const std::function<Audio(const Audio&)>& process) {
    Audio twice = loop;
    twice.samples.insert(twice.samples.end(), loop.samples.begin(), loop.samples.end());
    Audio processed = process(twice);
    // `process` has to keep the length it was given: dropping one loop's worth from the front then
    // leaves exactly one loop.
    processed.samples.erase(processed.samples.begin(),
                            processed.samples.begin() + static_cast<std::ptrdiff_t>(loop.samples.size()));
    return processed;
}

void fadeEdges(Audio& audio, double fadeIn, double fadeOut) {
    const std::size_t frames = audio.frames();
    // The weight is exactly 0 on the outermost frame and would reach 1 just past the fade; a
    // length of 4 gives 0, 0.15, 0.5, 0.85. A zero length never enters the loop, so nothing is
    // divided by zero.
    const auto fade = [&](std::size_t length, auto frameAt) {
        length = std::min(length, frames);
        for (std::size_t i = 0; i < length; ++i) {
            const double weight =
                0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
            for (int channel = 0; channel < audio.channels; ++channel) {
                audio.at(frameAt(i), channel) *= weight;
            }
        }
    };
    fade(framesFor(fadeIn), [](std::size_t i) { return i; });
    fade(framesFor(fadeOut), [frames](std::size_t i) { return frames - 1 - i; });
}

void removeDc(Audio& audio) {
    // One-pole high-pass at about 20 Hz.
    const double keep = 1.0 - 2.0 * std::numbers::pi * 20.0 / SampleRate;
    for (int channel = 0; channel < audio.channels; ++channel) {
        double previousIn = 0.0;
        double previousOut = 0.0;
        for (std::size_t frame = 0; frame < audio.frames(); ++frame) {
            const double in = audio.at(frame, channel);
            // Passes on changes and lets the rest leak away: a constant input of 1 comes out as 1,
            // 0.997, 0.994 and so on. The state is kept per channel, so the sides do not mix.
            previousOut = in - previousIn + keep * previousOut;
            previousIn = in;
            audio.at(frame, channel) = previousOut;
        }
    }
}

void normalise(Audio& audio, double rmsDb, double ceilingDb) {
    const double level = rms(audio);
    const double top = peak(audio);
    // Silence has no level to scale from, and both divisions below would be by zero.
    if (level <= 0.0) {
        return;
    }
    // The smaller gain wins. With an RMS of -30 dB and a peak of -10 dB, targets of -20 and -3 ask
    // for 10 and 7 dB, so 7 dB is applied.
    const double gain = std::min(fromDb(rmsDb) / level, fromDb(ceilingDb) / top);
    for (double& sample : audio.samples) {
        sample *= gain;
    }
}

void startAtQuietestFrame(Audio& loop, double searchSeconds) {
    const std::size_t frames = loop.frames();
    const std::size_t search = std::min(framesFor(searchSeconds), frames);
    const auto loudness = [&](std::size_t frame) {
        double loudest = 0.0;
        for (int channel = 0; channel < loop.channels; ++channel) {
            loudest = std::max(loudest, std::abs(loop.at(frame, channel)));
        }
        return loudest;
    };
    // Frame 0 is the first candidate and the comparison is strict, so the loop stays as it is
    // unless its tail holds a quieter frame.
    std::size_t best = 0;
    for (std::size_t frame = frames - search; frame < frames; ++frame) {
        if (loudness(frame) < loudness(best)) {
            best = frame;
        }
    }
    // Rotating keeps the samples in the same cyclic order, so the loop sounds the same once
    // running. The offset is a whole number of frames, or the channels would swap.
    std::rotate(loop.samples.begin(),
                loop.samples.begin() + static_cast<std::ptrdiff_t>(best * loop.channels), loop.samples.end());
}

} // namespace SoundGen
