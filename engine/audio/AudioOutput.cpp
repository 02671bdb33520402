/*
 * Holds the process-wide pointer to the installed output, without owning it, and passes plays and
 * stops on to that output's own Mixer.
 */
#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {
AudioOutput* current = nullptr;
}

AudioOutput::AudioOutput(int sampleRate, int channels) : voices(sampleRate, channels) {}

AudioOutput::~AudioOutput() {
    // An output that has already been replaced must not uninstall its successor.
    if (current == this) {
        current = nullptr;
    }
}

void AudioOutput::install(AudioOutput* output) {
    current = output;
}

AudioOutput* AudioOutput::installed() {
    return current;
}

VoiceId AudioOutput::play(const PlayRequest& request) {
    return voices.start(request.clip, request.volume, request.loop, request.muted);
}

void AudioOutput::stop(VoiceId voice, double /*time*/) {
    voices.stop(voice);
}

} // namespace engine
