/*
 * Keeps one OpenAL source playing by cycling a fixed ring of buffers. The constructor fills and
 * queues them all, and pump() then takes back the ones already played, has fill() render the mixer
 * into each and queues them again. At 44100 Hz four buffers of 1024 frames hold about 93 ms, so a
 * longer gap between pump() calls lets the stream run dry. A source of 0 means that nothing
 * opened, and play() and pump() then do nothing.
 */
#include "engine/web/WebAudioOutput.h"

#include "engine/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
EM_JS(void, engine_resume_audio_on_gestures, (), {
    if (Module.engineAudioGestures) return;
    Module.engineAudioGestures = true;
    var resume = function() {
        // Looked up at each gesture, so a context opened after the listeners were added is resumed
        // too.
        for (var id in AL.contexts) {
            var context = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (context && context.state === 'suspended') context.resume();
        }
    };
    ['touchend', 'mouseup', 'keydown'].forEach(function(type) { window.addEventListener(type, resume, true); });
});

EM_JS(int, engine_audio_running, (), {
    for (var id in AL.contexts) {
        var context = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (context && context.state === 'running') return 1;
    }
    return 0;
});
// clang-format on

namespace engine {

WebAudioOutput::WebAudioOutput(int sampleRate, int channels) : AudioOutput(sampleRate, channels) {
    ALCdevice* opened = alcOpenDevice(nullptr);
    ALCcontext* made = opened ? alcCreateContext(opened, nullptr) : nullptr;
    // Leaves source at 0 and context null, which the other methods test.
    if (!made) {
        Log::write("audio: no Web Audio in this browser, playing silently");
        if (opened) {
            alcCloseDevice(opened);
        }
        return;
    }
    device = opened;
    context = made;
    alcMakeContextCurrent(made);
    alGenSources(1, &source);
    alGenBuffers(Buffers, buffers.data());
    for (const ALuint buffer : buffers) {
        fill(buffer);
    }
    alSourceQueueBuffers(source, Buffers, buffers.data());
    alSourcePlay(source);
    engine_resume_audio_on_gestures();
}

WebAudioOutput::~WebAudioOutput() {
    if (!context) {
        return;
    }
    // The source goes before its buffers, as OpenAL refuses to delete a buffer still queued on a
    // source.
    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(Buffers, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

VoiceId WebAudioOutput::play(const PlayRequest& request) {
    // With no device nothing would ever drain the voices, so none are started.
    if (!hasDevice() || !request.clip || request.clip->empty()) {
        return 0;
    }
    ++(request.muted ? muted : heard);
    return AudioOutput::play(request);
}

bool WebAudioOutput::running() {
    return engine_audio_running() != 0;
}

void WebAudioOutput::pump() {
    if (!hasDevice()) {
        return;
    }
    ALint played = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        fill(buffer);
        alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A source that has used up its queue stops, and queueing more does not restart it.
    if (state != AL_PLAYING) {
        alSourcePlay(source);
    }
}

void WebAudioOutput::fill(std::uint32_t buffer) {
    const int channelCount = mixer().channels();
    // Samples, not frames: 1024 frames in stereo are 2048 floats, zeroed before mixing.
    mixed.assign(static_cast<std::size_t>(BufferFrames * channelCount), 0.0f);
    mixer().render(mixed);
    peak = 0;
    for (const float sample : mixed) {
        peak = std::max(peak, std::abs(sample));
    }
    pcm.resize(mixed.size());
    std::transform(mixed.begin(), mixed.end(), pcm.begin(), [](float sample) {
        // Clamped first, as a loud mix can pass 1: 1.5 becomes 32767 instead of overflowing 16
        // bits.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, channelCount == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), mixer().sampleRate());
}

} // namespace engine
