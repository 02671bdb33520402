/*
 * Points the object's audio source, added if absent, at a looping wav from the data folder that
 * plays on awake.
 */
#include "sound/MusicManage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Paths.h"

namespace sound {

void MusicManage::useBuiltInMusic() {
    engine::AudioSource& source = audioSource();
    source.clip = engine::AudioClip::load(engine::Paths::dataPath() / "sounds" / "music.wav");
    source.loop = true;
    source.playOnAwake = true;
}

} // namespace sound
