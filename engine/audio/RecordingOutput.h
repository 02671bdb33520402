#pragma once
#include "engine/audio/AudioOutput.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One play as the recording output saw it.
struct PlayRecord {
    std::string clip;
    std::string source;
    float volume = 1;
    double time = 0;
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
    bool stopped = false; // stopped while it was still sounding
    double stopTime = 0;
    VoiceId voice = 0;
};

// The headless output: mixes like a device would, but only when asked, and keeps a list of
// every play so that tests can check what was heard and when.
class RecordingOutput : public AudioOutput {
  public:
    using AudioOutput::AudioOutput;

    VoiceId play(const PlayRequest& request) override;
    void stop(VoiceId voice, double time) override;

    const std::vector<PlayRecord>& plays() const { return records; }
    std::size_t count(std::string_view clipName) const;
    void clear() { records.clear(); }

    // The next `frames` frames of the mix, interleaved.
    std::vector<float> render(std::size_t frames);

  private:
    std::vector<PlayRecord> records;
};

} // namespace engine
