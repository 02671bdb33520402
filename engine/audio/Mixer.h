#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

// Names one playing sound; 0 names none. Ids are never reused within a process.
using VoiceId = std::uint64_t;

// Sums the playing voices into the device's format. The game thread starts and changes voices
// while the device thread renders, so every call takes the one lock; rendering is short.
class Mixer {
  public:
    // More voices than this and the oldest one-shot makes room: a burst of effects must not grow
    // without bound when nothing drains the mixer (a headless run).
    static constexpr std::size_t MaxVoices = 32;
    // Sums up to this level pass unchanged; above it they bend smoothly towards full scale.
    static constexpr float LimiterKnee = 0.75f;

    explicit Mixer(int sampleRate = 44100, int channels = 2);

    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }

    // An empty clip plays nothing and gives 0.
    VoiceId start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted);
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);
    // A muted voice keeps its place in time and is simply not heard.
    void setMuted(VoiceId voice, bool muted);
    bool isPlaying(VoiceId voice) const;
    std::size_t voiceCount() const;

    // Mixes the next out.size() / channels() frames into `out`, interleaved, and moves every voice
    // on; finished voices leave.
    void render(std::span<float> out);

    // The limiter on its own: odd, monotonic, below full scale for any input.
    static float limit(float x);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position; // in clip frames
        double step;     // clip frames per device frame
        float volume;
        bool loop;
        bool muted;
        // A streamed clip's own way through its file.
        std::unique_ptr<AudioClip::Reader> reader;
    };
    Voice* find(VoiceId voice);
    void makeRoom();
    float sampleAt(Voice& voice, int channel) const;
    bool advance(Voice& voice) const;

    int rate;
    int channelCount;
    mutable std::mutex lock;
    std::vector<Voice> voices;
};

} // namespace engine
