#include "sound/SoundManage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Paths.h"

#include <cstddef>
#include <string>

std::array<SoundManage::Clip*, 9> SoundManage::clipsById() {
    return {&ButtonClip, &ExpClip,     &BombClip, &LevelChearClip, &GameOverClip,
            &NoMoreClip, &HurryUpClip, &DropClip, &WrongClip};
}

void SoundManage::loadBuiltInClips() {
    const auto folder = engine::Paths::dataPath() / "sounds";
    const auto clips = clipsById();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        *clips[i] = engine::AudioClip::load(folder / ("clip" + std::to_string(i + 1) + ".wav"));
    }
}

SoundManage::Clip* SoundManage::clipSlot(int SoundId) {
    const auto clips = clipsById();
    const bool known = SoundId >= 1 && static_cast<std::size_t>(SoundId) <= clips.size();
    return known ? clips[static_cast<std::size_t>(SoundId - 1)] : nullptr;
}

void SoundManage::PlaySound(int SoundId, float v, float wait, float delay) {
    const Clip* clip = clipSlot(SoundId);
    if (!clip) {
        return;
    }
    if ((wait <= 0 && delay <= 0) || CheckSoundById(SoundId, v, wait, delay)) {
        audioSource().playOneShot(*clip, v);
    }
}
