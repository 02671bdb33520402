/*
 * Passes each play and stop on to the base class and keeps a log beside it. play files a record
 * under the voice id it got back, stop finds the record again by that id, and render pulls the mix
 * from the mixer when called.
 */
#include "engine/audio/RecordingOutput.h"

namespace engine {

VoiceId RecordingOutput::play(const PlayRequest& request) {
    const VoiceId voice = AudioOutput::play(request);
    records.push({request.clip ? request.clip->name() : std::string(), request.source, request.volume,
                  request.time, request.oneShot, request.loop, request.muted, false, 0, voice});
    ++playsByClip[records.entries().back().clip];
    return voice;
}

void RecordingOutput::stop(VoiceId voice, double time) {
    // Asked before the base stop runs, so a voice that had already ended by itself keeps its
    // record unmarked. Voice 0 names no sound and must not match the records of plays that started
    // none.
    if (voice != 0 && isPlaying(voice)) {
        for (PlayRecord& r : records.entries()) {
            if (r.voice == voice) {
                r.stopped = true;
                r.stopTime = time;
            }
        }
    }
    AudioOutput::stop(voice, time);
}

std::size_t RecordingOutput::count(std::string_view clipName) const {
    const auto it = playsByClip.find(clipName);
    return it == playsByClip.end() ? 0 : it->second;
}

void RecordingOutput::clear() {
    records.clear();
    playsByClip.clear();
}

std::vector<float> RecordingOutput::render(std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(mixer().channels()));
    mixer().render(out);
    return out;
}

} // namespace engine
