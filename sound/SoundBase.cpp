/*
 * Throttles and delays sounds through a map keyed by id, on top of one audio source.
 * CheckSoundById files an entry and starts the frame handler; updateTime then ages the entries and
 * hands a delayed one to the virtual PlaySound when due. The handler takes itself off on a frame
 * that finds the map empty.
 */
#include "sound/SoundBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace sound {

using Corvel::Core::Events::Event;
using Corvel::Core::Events::EventHandlerFunction;

void SoundBase::onStart() {
    DisplayObject::onStart();
    WaitHash.emplace();
}

engine::AudioSource& SoundBase::audioSource() {
    if (auto* source = sceneObject().getComponent<engine::AudioSource>()) {
        return *source;
    }
    return sceneObject().addComponent<engine::AudioSource>();
}

EventHandlerFunction SoundBase::frameHandler() {
    return EventHandlerFunction::bind(this, &SoundBase::updateTime);
}

float SoundBase::now() const {
    return world().time();
}

void SoundBase::Mute() {
    audioSource().setMute(true);
}

void SoundBase::UnMute() {
    audioSource().setMute(false);
}

bool SoundBase::audible() const {
    const auto* source = sceneObject().getComponent<engine::AudioSource>();
    return source && source->isPlaying() && !source->mute();
}

void SoundBase::Pause() {
    audioSource().stop();
    if (WaitHash) {
        removeEventListener(Event::ENTER_FRAME, frameHandler());
        WaitHash->clear();
    }
}

void SoundBase::Resume() {
    audioSource().play();
}

bool SoundBase::CheckSoundById(int SoundId, float vol, float WaitTime, float DelayTime) {
    if (!WaitHash) {
        WaitHash.emplace();
    }
    if (WaitHash->contains(SoundId)) {
        return false;
    }
    // An immediate sound is filed too, so that its wait blocks repeats; a delayed one gives false
    // here and is played later by updateTime.
    WaitHash->emplace(SoundId, SoundUO{SoundId, vol, now(), WaitTime, DelayTime});
    if (!isFrameRunning()) {
        addEventListener(Event::ENTER_FRAME, frameHandler());
    }
    return DelayTime <= 0;
}

void SoundBase::StopSound(int SoundId) {
    if (WaitHash) {
        WaitHash->erase(SoundId);
    }
}

void SoundBase::updateTime() {
    if (!WaitHash || WaitHash->empty()) {
        removeEventListener(Event::ENTER_FRAME, frameHandler());
        return;
    }
    const float time = now();
    for (auto entry = WaitHash->begin(); entry != WaitHash->end(); ++entry) {
        SoundUO& sound = entry->second;
        if (sound.lastTime == 0) {
            sound.lastTime = time;
            continue;
        }
        const float elapsed = time - sound.lastTime;
        // With delay 0.2 and wait 0.5, a request at 1.0 plays on the first frame from 1.2, and its
        // id then stays blocked for just over 0.5.
        if (sound.delayTime > 0 && elapsed >= sound.delayTime) {
            // Due: it plays at full volume and starts its own wait.
            const SoundUO due = sound;
            // Erased before playing, because an override that asks CheckSoundById would be refused
            // while the id is still filed. The loop must not go on with the erased iterator, so
            // one pass ends at most one entry.
            WaitHash->erase(entry);
            PlaySound(due.id, 1, due.waitTime, 0);
            return;
        }
        if (sound.delayTime <= 0 && elapsed > sound.waitTime) {
            WaitHash->erase(entry);
            return;
        }
    }
}

void SoundBase::PlaySound(int /*SoundId*/, float /*v*/, float /*wait*/, float /*delay*/) {}

} // namespace sound
