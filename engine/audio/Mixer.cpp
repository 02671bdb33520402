/*
 * Sums the playing voices into blocks of device frames, resampling each clip and fitting its
 * channels on the way. Control calls add, change or drop entries in one voice list; render walks
 * the same list under the same lock, reading each voice before advancing it and dropping one-shots
 * that have ended. The private helpers take no lock themselves and rely on their caller holding
 * it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

VoiceId nextVoiceId() {
    static std::atomic<VoiceId> counter{0};
    // Incrementing before returning makes the first id 1, which keeps 0 free to mean no voice.
    return ++counter;
}

} // namespace

Mixer::Mixer(int sampleRate, int channels) : rate(sampleRate), channelCount(channels) {}

VoiceId Mixer::start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted) {
    if (!clip || clip->empty()) {
        return 0;
    }
    // A 22050 Hz clip on a 44100 Hz mixer moves 0.5 clip frames per output frame.
    const double step = static_cast<double>(clip->sampleRate()) / rate;
    const VoiceId id = nextVoiceId();
    // The file is opened before the device thread is kept waiting.
    auto reader = clip->streamed() ? std::make_unique<AudioClip::Reader>(*clip) : nullptr;
    std::lock_guard guard(lock);
    makeRoom();
    // Moving the shared pointer does not move the clip, so the reader's reference to it stays good
    // while the voice holds it.
    voices.push_back({id, std::move(clip), 0.0, step, volume, loop, muted, std::move(reader)});
    return id;
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard guard(lock);
    std::erase_if(voices, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard guard(lock);
    if (Voice* v = find(voice)) {
        v->volume = volume;
    }
}

void Mixer::setMuted(VoiceId voice, bool muted) {
    std::lock_guard guard(lock);
    if (Voice* v = find(voice)) {
        v->muted = muted;
    }
}

bool Mixer::isPlaying(VoiceId voice) const {
    std::lock_guard guard(lock);
    return std::any_of(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard guard(lock);
    return voices.size();
}

// The result points into the vector, so use it only under the lock and before the list changes.
Mixer::Voice* Mixer::find(VoiceId voice) {
    auto it = std::find_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices.end() ? nullptr : &*it;
}

void Mixer::makeRoom() {
    if (voices.size() < MaxVoices) {
        return;
    }
    // Voices are kept in starting order, so the first one-shot is the oldest.
    auto victim = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.loop; });
    // If every voice loops, the oldest loop goes instead.
    voices.erase(victim == voices.end() ? voices.begin() : victim);
}

// Linear interpolation between neighbouring frames resamples to the device rate; a looping
// voice interpolates across the seam into its first frame.
float Mixer::sampleAt(Voice& voice, int channel) const {
    const AudioClip& clip = *voice.clip;
    const auto read = [&voice, &clip](std::size_t f, int c) {
        return voice.reader ? voice.reader->sample(f, c) : clip.sample(f, c);
    };
    const auto frame = static_cast<std::size_t>(voice.position);
    const auto fraction = static_cast<float>(voice.position - static_cast<double>(frame));
    const std::size_t next = frame + 1 < clip.frames() ? frame + 1 : (voice.loop ? 0 : frame);
    auto at = [&](std::size_t f) {
        if (clip.channels() == 1) {
            return read(f, 0);
        }
        if (channelCount == 1) {
            float sum = 0;
            for (int c = 0; c < clip.channels(); ++c) {
                sum += read(f, c);
            }
            return sum / static_cast<float>(clip.channels());
        }
        // A device channel beyond the clip's last one repeats that last channel.
        return read(f, std::min(channel, clip.channels() - 1));
    };
    // Position 2.25 gives 0.75 of frame 2 plus 0.25 of frame 3.
    return at(frame) * (1 - fraction) + at(next) * fraction;
}

// False once a one-shot has run past its end.
bool Mixer::advance(Voice& voice) const {
    voice.position += voice.step;
    const auto length = static_cast<double>(voice.clip->frames());
    if (voice.position < length) {
        return true;
    }
    if (!voice.loop) {
        return false;
    }
    // Keeps the overshoot so the loop stays in time: with 100 frames, 100.5 becomes 0.5. The
    // remainder also copes with a step longer than the clip.
    voice.position = std::fmod(voice.position, length);
    return true;
}

void Mixer::render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t channels = static_cast<std::size_t>(channelCount);
    const std::size_t frames = out.size() / channels;
    std::lock_guard guard(lock);
    std::erase_if(voices, [&](Voice& voice) {
        for (std::size_t f = 0; f < frames; ++f) {
            if (!voice.muted) {
                for (std::size_t c = 0; c < channels; ++c) {
                    out[f * channels + c] += sampleAt(voice, static_cast<int>(c)) * voice.volume;
                }
            }
            if (!advance(voice)) {
                return true;
            }
        }
        return false;
    });
    // Limiting has to follow the whole sum, since voices that are quiet alone can exceed the knee
    // together.
    for (float& s : out) {
        s = limit(s);
    }
}

float Mixer::limit(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= LimiterKnee) {
        return x;
    }
    const float headroom = 1 - LimiterKnee;
    // The tanh starts with slope 1, so the curve leaves the knee without a corner: an input of 1.0
    // gives 0.75 + 0.25 * tanh(1), about 0.94.
    return std::copysign(LimiterKnee + headroom * std::tanh((magnitude - LimiterKnee) / headroom), x);
}

} // namespace engine
