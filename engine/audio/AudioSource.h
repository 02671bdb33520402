#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

// The one sound emitter of a scene object: its own clip, started and stopped, plus any number
// of overlapping one-shots. Plays go to the installed AudioOutput; with none installed the
// source is silent and reports nothing playing. Its sounds end with its object.
class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    // Read when play() starts the own clip.
    bool loop = false;
    // Starts the own clip when the object starts (the music, set up with the scene).
    bool playOnAwake = false;

    // Applies at once to everything the source is playing; a one-shot's gain is the source
    // volume times its own scale.
    float volume() const { return sourceVolume; }
    void setVolume(float value);
    // A muted source goes on playing in silence, so unmuting resumes in time.
    bool mute() const { return muted; }
    void setMute(bool value);

    void playOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale = 1);
    // The own clip from its beginning, restarting it if it is playing.
    void play();
    // Silences the source: its own clip and its one-shots.
    void stop();
    // Whether anything this source started is still sounding.
    bool isPlaying() const;

    void onStart() override;
    void onDestroy() override;

  private:
    struct Playing {
        VoiceId voice;
        float scale;
        bool oneShot;
    };
    void start(std::shared_ptr<const AudioClip> sound, float scale, bool oneShot, bool looping);
    void forgetFinished();

    float sourceVolume = 1;
    bool muted = false;
    std::vector<Playing> playing;
};

} // namespace engine
