#pragma once
#include "engine/MemoryTally.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound at full scale ±1, interleaved. 16-bit PCM stays 16-bit (half the memory of
// floats; the mixer scales each sample as it reads it), float samples stay floats. Clips are
// shared and immutable, so the mixer can keep one alive while it plays even after the scene has
// let go of it.
class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> interleaved, int sampleRate, int channels);
    AudioClip(std::string name, std::vector<std::int16_t> interleaved, int sampleRate, int channels);

    // WAV files of 16-bit PCM or 32-bit float, mono or stereo. Anything else, or a damaged
    // file, gives an empty clip and a log line. The clip is named after the file's stem.
    static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file);
    static std::shared_ptr<const AudioClip> fromWav(std::string name, std::span<const std::uint8_t> bytes);

    const std::string& name() const { return clipName; }
    // Every sample as the mixer reads it.
    std::vector<float> samples() const;
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    std::size_t frames() const {
        return channelCount > 0 ? (floats.size() + pcm.size()) / static_cast<std::size_t>(channelCount) : 0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
    bool empty() const { return frames() == 0; }
    float sample(std::size_t frame, int channel) const {
        return sampleAt(frame * static_cast<std::size_t>(channelCount) + static_cast<std::size_t>(channel));
    }

  private:
    // Exact: a power of two.
    static constexpr float PcmScale = 1.0f / 32768.0f;
    float sampleAt(std::size_t index) const {
        return pcm.empty() ? floats[index] : static_cast<float>(pcm[index]) * PcmScale;
    }

    std::string clipName;
    // One of the two holds the samples.
    std::vector<float> floats;
    std::vector<std::int16_t> pcm;
    int rate = 0;
    int channelCount = 0;
    MemoryTally::Share sampleBytes{MemoryUse::Sound};
};

} // namespace engine
