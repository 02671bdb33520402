#pragma once
#include "engine/audio/Mixer.h"

#include <memory>
#include <string>

namespace engine {

// One play as an audio source asks for it.
struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool muted = false;
    bool oneShot = false; // playOneShot rather than the source's own clip
    double time = 0;      // engine time of the request
    std::string source;   // name of the scene object that plays it
};

// Where audio sources send their sound. A backend creates one and installs it; with none
// installed the sources stay silent, which is all that most tests want.
class AudioOutput {
  public:
    explicit AudioOutput(int sampleRate = 44100, int channels = 2);
    virtual ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The output the sources use; destroying it uninstalls it.
    static void install(AudioOutput* output);
    static AudioOutput* installed();

    virtual VoiceId play(const PlayRequest& request);
    virtual void stop(VoiceId voice, double time);
    void setVolume(VoiceId voice, float volume) { voices.setVolume(voice, volume); }
    void setMuted(VoiceId voice, bool muted) { voices.setMuted(voice, muted); }
    bool isPlaying(VoiceId voice) const { return voices.isPlaying(voice); }

    Mixer& mixer() { return voices; }

  private:
    Mixer voices;
};

} // namespace engine
