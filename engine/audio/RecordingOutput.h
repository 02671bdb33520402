#pragma once
#include "engine/Recent.h"
#include "engine/audio/AudioOutput.h"

#include <deque>
#include <map>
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

// The headless output: mixes like a device would, but only when asked, and keeps the latest
// plays and a count of every play by clip, so that tests can check what was heard and when while
// a bot playing for days stays within its memory.
class RecordingOutput : public AudioOutput {
  public:
    using AudioOutput::AudioOutput;

    static constexpr std::size_t KeptPlays = 4096;

    VoiceId play(const PlayRequest& request) override;
    void stop(VoiceId voice, double time) override;

    // The latest KeptPlays plays, oldest first.
    const std::deque<PlayRecord>& plays() const { return records.entries(); }
    // Every play of the clip since the start or the last clear.
    std::size_t count(std::string_view clipName) const;
    void clear();

    // The next `frames` frames of the mix, interleaved.
    std::vector<float> render(std::size_t frames);

  private:
    Recent<PlayRecord> records{KeptPlays};
    std::map<std::string, std::size_t, std::less<>> playsByClip;
};

} // namespace engine
