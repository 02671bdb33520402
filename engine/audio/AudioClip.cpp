#include "engine/audio/AudioClip.h"

#include "engine/Log.h"
#include "engine/io/Files.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

namespace engine {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Little-endian reads over a byte span; every read is bounds-checked by the caller's size test.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    return std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

struct Format {
    std::uint16_t encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

struct Chunks {
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool hasData = false;
};

Format readFormat(std::span<const std::uint8_t> chunk) {
    Format f;
    f.encoding = u16(chunk, 0);
    f.channels = u16(chunk, 2);
    f.sampleRate = static_cast<int>(u32(chunk, 4));
    f.bitsPerSample = u16(chunk, 14);
    // The extensible header names the real encoding in the first two bytes of its sub-format.
    if (f.encoding == FormatExtensible && chunk.size() >= 26) {
        f.encoding = u16(chunk, 24);
    }
    return f;
}

// Walks the RIFF chunks; an error text on failure.
std::string readChunks(std::span<const std::uint8_t> bytes, Chunks& out) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        return "not a WAV file";
    }
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::size_t size = u32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            return "truncated chunk";
        }
        const auto chunk = bytes.subspan(body, size);
        if (tagIs(bytes, at, "fmt ")) {
            if (size < 16) {
                return "short format chunk";
            }
            out.format = readFormat(chunk);
        } else if (tagIs(bytes, at, "data")) {
            out.data = chunk;
            out.hasData = true;
        }
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!out.format) {
        return "no format chunk";
    }
    if (!out.hasData) {
        return "no data chunk";
    }
    return {};
}

std::string unsupported(const Format& f) {
    if (f.channels != 1 && f.channels != 2) {
        return "unsupported channel count " + std::to_string(f.channels);
    }
    if (f.sampleRate <= 0) {
        return "bad sample rate";
    }
    const bool pcm16 = f.encoding == FormatPcm && f.bitsPerSample == 16;
    const bool float32 = f.encoding == FormatFloat && f.bitsPerSample == 32;
    if (!pcm16 && !float32) {
        return "unsupported encoding " + std::to_string(f.encoding) + " at " +
               std::to_string(f.bitsPerSample) + " bits";
    }
    return {};
}

// WAV data is little-endian: on such a machine the samples are copied as they are.
template <typename Sample>
std::vector<Sample> samplesOf(std::span<const std::uint8_t> data, std::size_t count) {
    std::vector<Sample> samples(count);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(samples.data(), data.data(), count * sizeof(Sample));
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = i * sizeof(Sample);
            if constexpr (sizeof(Sample) == 2) {
                const std::uint16_t bits = u16(data, at);
                std::memcpy(&samples[i], &bits, sizeof bits);
            } else {
                const std::uint32_t bits = u32(data, at);
                std::memcpy(&samples[i], &bits, sizeof bits);
            }
        }
    }
    return samples;
}

std::shared_ptr<const AudioClip> decode(std::string name, const Format& f,
                                        std::span<const std::uint8_t> data) {
    const std::size_t frameBytes = static_cast<std::size_t>(f.bitsPerSample / 8 * f.channels);
    const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(f.channels);
    if (f.encoding == FormatPcm) {
        return std::make_shared<const AudioClip>(std::move(name), samplesOf<std::int16_t>(data, count),
                                                 f.sampleRate, f.channels);
    }
    return std::make_shared<const AudioClip>(std::move(name), samplesOf<float>(data, count), f.sampleRate,
                                             f.channels);
}

// An empty clip keeps its name, so that what tried to play it can still be told apart.
std::shared_ptr<const AudioClip> failed(std::string name, const std::string& where,
                                        const std::string& reason) {
    Log::write("audio: cannot read \"" + where + "\": " + reason);
    return std::make_shared<const AudioClip>(std::move(name), std::vector<float>{}, 0, 0);
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int sampleRate, int channels)
    : clipName(std::move(name)), floats(std::move(interleaved)), rate(sampleRate), channelCount(channels),
      sampleBytes(MemoryUse::Sound, floats.size() * sizeof(float)) {}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> interleaved, int sampleRate, int channels)
    : clipName(std::move(name)), pcm(std::move(interleaved)), rate(sampleRate), channelCount(channels),
      sampleBytes(MemoryUse::Sound, pcm.size() * sizeof(std::int16_t)) {}

std::vector<float> AudioClip::samples() const {
    std::vector<float> all(floats.size() + pcm.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = sampleAt(i);
    }
    return all;
}

// Mapped rather than read: the music loop is megabytes, and its samples are copied once anyway.
std::shared_ptr<const AudioClip> AudioClip::load(const std::filesystem::path& file) {
    const auto mapped = Files::map(file);
    if (!mapped) {
        return failed(file.stem().string(), file.string(), "cannot open the file");
    }
    return fromWav(file.stem().string(), mapped->bytes());
}

std::shared_ptr<const AudioClip> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes) {
    Chunks chunks;
    if (std::string error = readChunks(bytes, chunks); !error.empty()) {
        return failed(name, name, error);
    }
    const Format& f = *chunks.format;
    if (std::string error = unsupported(f); !error.empty()) {
        return failed(name, name, error);
    }
    return decode(std::move(name), f, chunks.data);
}

} // namespace engine
