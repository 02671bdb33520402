#pragma once
#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <vector>

namespace engine {

// The desktop output: an SDL audio device whose callback pulls from the mixer on SDL's audio
// thread. Without a usable device (a machine with no sound card) it logs once and stays silent.
class SdlAudioOutput : public AudioOutput {
  public:
    explicit SdlAudioOutput(int sampleRate = 44100, int channels = 2);
    ~SdlAudioOutput() override;

    bool hasDevice() const { return device != 0; }

    VoiceId play(const PlayRequest& request) override;

  private:
    static void fill(void* self, std::uint8_t* stream, int length);

    bool subsystemStarted = false;
    std::uint32_t device = 0;
    std::vector<float> scratch; // touched only by the audio thread
};

} // namespace engine
