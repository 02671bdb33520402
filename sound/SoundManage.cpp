/*
 * Plays effect clips by numeric id, reading a missing wav when it is first needed and keeping it
 * in its slot. The base class decides whether a request with a wait or delay sounds now, and calls
 * PlaySound again when a delay runs out.
 */
#include "sound/SoundManage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Paths.h"

#include <cstddef>
#include <string>

namespace sound {

// The order is the id mapping: id 1 is index 0, and filled reads clip1.wav for it.
std::array<SoundManage::Clip*, 9> SoundManage::clipsById() {
    return {&ButtonClip, &ExpClip,     &BombClip, &LevelChearClip, &GameOverClip,
            &NoMoreClip, &HurryUpClip, &DropClip, &WrongClip};
}

void SoundManage::loadBuiltInClips() {
    builtInFolder = engine::Paths::dataPath() / "sounds";
    for (Clip* slot : clipsById()) {
        slot->reset();
    }
}

const SoundManage::Clip& SoundManage::filled(Clip& slot, int SoundId) {
    if (!slot && builtInFolder) {
        slot = engine::AudioClip::load(*builtInFolder / ("clip" + std::to_string(SoundId) + ".wav"));
    }
    return slot;
}

SoundManage::Clip* SoundManage::clipSlot(int SoundId) {
    const auto clips = clipsById();
    const bool known = SoundId >= 1 && static_cast<std::size_t>(SoundId) <= clips.size();
    return known ? clips[static_cast<std::size_t>(SoundId - 1)] : nullptr;
}

void SoundManage::PlaySound(int SoundId, float v, float wait, float delay) {
    Clip* clip = clipSlot(SoundId);
    if (!clip) {
        return;
    }
    // Without wait or delay the pending entries are not consulted, so the sound plays even while
    // its id is waiting.
    if ((wait <= 0 && delay <= 0) || CheckSoundById(SoundId, v, wait, delay)) {
        audioSource().playOneShot(filled(*clip, SoundId), v);
    }
}

} // namespace sound
