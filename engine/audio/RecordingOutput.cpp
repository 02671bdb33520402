#include "engine/audio/RecordingOutput.h"

#include <algorithm>

namespace engine {

VoiceId RecordingOutput::play(const PlayRequest& request) {
    const VoiceId voice = AudioOutput::play(request);
    records.push_back({request.clip ? request.clip->name() : std::string(), request.source, request.volume,
                       request.time, request.oneShot, request.loop, request.muted, false, 0, voice});
    return voice;
}

void RecordingOutput::stop(VoiceId voice, double time) {
    if (voice != 0 && isPlaying(voice)) {
        for (PlayRecord& r : records) {
            if (r.voice == voice) {
                r.stopped = true;
                r.stopTime = time;
            }
        }
    }
    AudioOutput::stop(voice, time);
}

std::size_t RecordingOutput::count(std::string_view clipName) const {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [&](const PlayRecord& r) { return r.clip == clipName; }));
}

std::vector<float> RecordingOutput::render(std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(mixer().channels()));
    mixer().render(out);
    return out;
}

} // namespace engine
