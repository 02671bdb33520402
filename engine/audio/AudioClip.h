#pragma once
#include "engine/MemoryTally.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound at full scale ±1, interleaved. 16-bit PCM stays 16-bit (half the memory of
// floats; the mixer scales each sample as it reads it), float samples stay floats. A long clip
// loaded from a file (the music loop, the longer effects) is not held at all: each voice reads it from the
// file a block at a time. Clips are shared and immutable, so the mixer can keep one alive while it plays even
// after the scene has let go of it.
class AudioClip {
  public:
    // Samples beyond this size stay in their file: a second or more of 16-bit stereo, where a
    // voice's block of floats is smaller than the clip.
    static constexpr std::size_t StreamedBytes = 128 * 1024;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> interleaved, int sampleRate, int channels);
    AudioClip(std::string name, std::vector<std::int16_t> interleaved, int sampleRate, int channels);

    // WAV files of 16-bit PCM or 32-bit float, mono or stereo. Anything else, or a damaged
    // file, gives an empty clip and a log line. The clip is named after the file's stem. Samples
    // of more than `streamedBytes` are read from the file as they play.
    static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file,
                                                 std::size_t streamedBytes = StreamedBytes);
    static std::shared_ptr<const AudioClip> fromWav(std::string name, std::span<const std::uint8_t> bytes);

    const std::string& name() const { return clipName; }
    // Every sample as the mixer reads it.
    std::vector<float> samples() const;
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    std::size_t frames() const { return frameCount; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
    bool empty() const { return frames() == 0; }
    // Read from its file as it plays rather than held.
    bool streamed() const { return stream.has_value(); }
    // For a held clip; a streamed one is read through a Reader.
    float sample(std::size_t frame, int channel) const {
        return sampleAt(frame * static_cast<std::size_t>(channelCount) + static_cast<std::size_t>(channel));
    }

    // One voice's way through a clip: a held clip's samples as they are, a streamed one's from
    // its file, a block at a time around the frames asked for. A file that cannot be read gives
    // silence.
    class Reader {
      public:
        // The clip outlives its reader.
        explicit Reader(const AudioClip& clip);
        float sample(std::size_t frame, int channel);

      private:
        void readBlockAt(std::size_t frame);

        const AudioClip& clip;
        std::ifstream file;
        std::vector<float> block;
        std::size_t firstFrame = 0;
        std::size_t blockFrames = 0;
        MemoryTally::Share blockBytes{MemoryUse::Sound};
    };

  private:
    struct Stream {
        std::filesystem::path file;
        std::size_t dataOffset = 0;
        bool pcm16 = true;
    };
    AudioClip(std::string name, Stream stream, std::size_t frames, int sampleRate, int channels);

    // Exact: a power of two.
    static constexpr float PcmScale = 1.0f / 32768.0f;
    float sampleAt(std::size_t index) const {
        return pcm.empty() ? floats[index] : static_cast<float>(pcm[index]) * PcmScale;
    }

    std::string clipName;
    // One of the two holds the samples.
    std::vector<float> floats;
    std::vector<std::int16_t> pcm;
    std::optional<Stream> stream;
    std::size_t frameCount = 0;
    int rate = 0;
    int channelCount = 0;
    MemoryTally::Share sampleBytes{MemoryUse::Sound};
};

} // namespace engine
