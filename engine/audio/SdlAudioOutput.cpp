#include "engine/audio/SdlAudioOutput.h"

#include "engine/Log.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace engine {

SdlAudioOutput::SdlAudioOutput(int sampleRate, int channels) : AudioOutput(sampleRate, channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::write(std::string("audio: no sound (") + SDL_GetError() + "), playing silently");
        return;
    }
    subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    // No format changes allowed: SDL converts to whatever the hardware takes, so the mixer's
    // rate and channels stay what was asked for.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        Log::write(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device != 0) {
        SDL_CloseAudioDevice(device); // waits for the callback to return
    }
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

VoiceId SdlAudioOutput::play(const PlayRequest& request) {
    // With no device nothing would ever drain the voices, so none are started.
    return hasDevice() ? AudioOutput::play(request) : 0;
}

void SdlAudioOutput::fill(void* self, std::uint8_t* stream, int length) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    const std::size_t bytes = static_cast<std::size_t>(length);
    output.scratch.resize(bytes / sizeof(float));
    output.mixer().render(output.scratch);
    std::memcpy(stream, output.scratch.data(), output.scratch.size() * sizeof(float));
}

} // namespace engine
