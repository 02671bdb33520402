#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples at full scale ±1. Clips are shared and immutable, so
// the mixer can keep one alive while it plays even after the scene has let go of it.
class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> interleaved, int sampleRate, int channels);

    // WAV files of 16-bit PCM or 32-bit float, mono or stereo. Anything else, or a damaged
    // file, gives an empty clip and a log line. The clip is named after the file's stem.
    static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file);
    static std::shared_ptr<const AudioClip> fromWav(std::string name, std::span<const std::uint8_t> bytes);

    const std::string& name() const { return clipName; }
    const std::vector<float>& samples() const { return data; }
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    std::size_t frames() const {
        return channelCount > 0 ? data.size() / static_cast<std::size_t>(channelCount) : 0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
    bool empty() const { return frames() == 0; }
    float sample(std::size_t frame, int channel) const {
        return data[frame * static_cast<std::size_t>(channelCount) + static_cast<std::size_t>(channel)];
    }

  private:
    std::string clipName;
    std::vector<float> data;
    int rate = 0;
    int channelCount = 0;
};

} // namespace engine
