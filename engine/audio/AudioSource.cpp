/*
 * Starts sounds through the installed AudioOutput and remembers their voice ids, so that later
 * volume, mute and stop calls reach what is still sounding. Both play and playOneShot go through
 * start, which adds to the playing list; finished voices stay listed until the next start clears
 * them out.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void AudioSource::setVolume(float value) {
    sourceVolume = value;
    if (AudioOutput* out = AudioOutput::installed()) {
        for (const Playing& p : playing) {
            // The scale is stored per voice for this: at volume 0.5, a one-shot of scale 0.4 plays
            // at 0.2.
            out->setVolume(p.voice, sourceVolume * p.scale);
        }
    }
}

void AudioSource::setMute(bool value) {
    muted = value;
    if (AudioOutput* out = AudioOutput::installed()) {
        for (const Playing& p : playing) {
            out->setMuted(p.voice, muted);
        }
    }
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
    start(std::move(sound), volumeScale, true, false);
}

void AudioSource::play() {
    AudioOutput* out = AudioOutput::installed();
    if (!out) {
        return;
    }
    for (const Playing& p : playing) {
        // Only the own clip restarts; one-shots keep sounding and stay in the list.
        if (!p.oneShot) {
            out->stop(p.voice, world().clock().now());
        }
    }
    std::erase_if(playing, [](const Playing& p) { return !p.oneShot; });
    start(clip, 1, false, loop);
}

void AudioSource::stop() {
    if (AudioOutput* out = AudioOutput::installed()) {
        for (const Playing& p : playing) {
            out->stop(p.voice, world().clock().now());
        }
    }
    // Cleared even with no output installed, so no old voice ids remain.
    playing.clear();
}

bool AudioSource::isPlaying() const {
    AudioOutput* out = AudioOutput::installed();
    return out && std::any_of(playing.begin(), playing.end(),
                              [out](const Playing& p) { return out->isPlaying(p.voice); });
}

void AudioSource::onStart() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::start(std::shared_ptr<const AudioClip> sound, float scale, bool oneShot, bool looping) {
    AudioOutput* out = AudioOutput::installed();
    if (!out || !sound) {
        return;
    }
    // Must follow the check above, since forgetFinished uses the installed output without testing
    // it.
    forgetFinished();
    PlayRequest request{std::move(sound),      sourceVolume * scale, looping, muted, oneShot,
                        world().clock().now(), sceneObject().name()};
    // The mixer returns 0 when it started nothing, as for an empty clip, so there is no voice to
    // track.
    if (const VoiceId voice = out->play(request); voice != 0) {
        playing.push_back({voice, scale, oneShot});
    }
}

// Keeps the list as short as what is still sounding, however many one-shots a source fires.
void AudioSource::forgetFinished() {
    AudioOutput* out = AudioOutput::installed();
    std::erase_if(playing, [out](const Playing& p) { return !out->isPlaying(p.voice); });
}

} // namespace engine
