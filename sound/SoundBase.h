#pragma once
#include "core/display/StageServices.h"
#include "sound/SoundUO.h"

#include <map>
#include <optional>

namespace engine {
class AudioSource;
}

namespace sound {

// A display object that owns the audio source of its scene object and keeps the sounds that
// are waiting or delayed, so that one sound is not stacked on itself too often.
class SoundBase : public Corvel::Core::Display::SoundPlayer {
  public:
    // Waiting or delayed sounds, at most one per id; exists once the scene object has started.
    std::optional<std::map<int, SoundUO>> WaitHash;

    void Mute() override;
    void UnMute() override;
    // Something of this manager's is sounding, unmuted.
    bool audible() const;
    // Stops the source and forgets every waiting or delayed sound.
    void Pause();
    // Starts the source's own clip again from its beginning.
    void Resume();

    // Registers a sound with a wait or a delay; true when it is to play now. A second request
    // for an id that is still waiting is dropped.
    bool CheckSoundById(int SoundId, float vol, float WaitTime, float DelayTime);
    // Lets the id play again at once; a clip already playing goes on.
    void StopSound(int SoundId);
    // The per-frame handler: plays delayed sounds when due and ends waits.
    void updateTime();

    void PlaySound(int SoundId, float v, float wait, float delay) override;

    void onStart() override;

  protected:
    // The scene object's audio source; one is added if the scene gave it none.
    engine::AudioSource& audioSource();

  private:
    Corvel::Core::Events::EventHandlerFunction frameHandler();
    float now() const;
};

} // namespace sound
