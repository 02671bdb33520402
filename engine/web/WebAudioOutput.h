#pragma once
#include "engine/audio/AudioOutput.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// The browser's output: the mixer's sound streamed through OpenAL (Web Audio underneath) in a
// few queued buffers that pump() refills once a frame; the browser has no audio thread for us.
// Browsers keep audio suspended until the player touches the page, so the output resumes it on
// every touchend, mouseup and keydown (a touchstart does not count as a gesture).
class WebAudioOutput : public AudioOutput {
  public:
    explicit WebAudioOutput(int sampleRate = 44100, int channels = 2);
    ~WebAudioOutput() override;

    bool hasDevice() const { return source != 0; }
    VoiceId play(const PlayRequest& request) override;

    // Refills the buffers that have been played and restarts a stream that ran dry.
    void pump();
    // Whether the browser lets the sound out yet.
    static bool running();
    // The loudest sample of the latest buffer sent out: 0 while everything is silent or muted.
    float latestPeak() const { return peak; }
    // Sounds started since the output opened, heard and muted ones apart.
    int heardPlays() const { return heard; }
    int mutedPlays() const { return muted; }

  private:
    static constexpr int BufferFrames = 1024;
    static constexpr int Buffers = 4;
    void fill(std::uint32_t buffer);

    void* device = nullptr;
    void* context = nullptr;
    std::uint32_t source = 0;
    std::array<std::uint32_t, Buffers> buffers{};
    std::vector<float> mixed;
    std::vector<std::int16_t> pcm;
    float peak = 0;
    int heard = 0;
    int muted = 0;
};

} // namespace engine
