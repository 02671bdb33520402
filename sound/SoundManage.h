#pragma once
#include "sound/SoundBase.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {
class AudioClip;
}

namespace sound {

// Plays the game's effect clips by sound id (GameConfig::ButtonClip ... WrongClip).
class SoundManage : public SoundBase {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Played for the ids 1 to 9 in this order; set with the scene.
    Clip ButtonClip;
    Clip ExpClip;
    Clip BombClip;
    Clip LevelChearClip;
    Clip GameOverClip;
    Clip NoMoreClip;
    Clip HurryUpClip;
    Clip DropClip;
    Clip WrongClip;

    // The nine generated clips of the game's data folder, sounds/clip1.wav ... clip9.wav. Each
    // is read when its id first plays: a session never holds the ones it does not hear.
    void loadBuiltInClips();

    // Plays the clip of that id at volume v (0 to 1): at once when neither wait nor delay is
    // given, else as CheckSoundById allows. Ids outside 1 to 9 do nothing.
    void PlaySound(int SoundId, float v, float wait, float delay) override;

  private:
    std::array<Clip*, 9> clipsById();
    // The field that holds the clip of an id; null outside 1 to 9.
    Clip* clipSlot(int SoundId);
    // The clip in the slot, read from the built-in folder first if it is still empty.
    const Clip& filled(Clip& slot, int SoundId);

    std::optional<std::filesystem::path> builtInFolder;
};

} // namespace sound
