/*
 * Turns WAV bytes, from a file or from memory, into clips and hands their samples out as floats.
 * Both entry points walk the chunks with the same template, given a different reader, then refuse
 * formats the decoder cannot handle before anything is divided by a frame size. A small data chunk
 * is decoded whole into a 16-bit or float vector; a larger one in a file leaves only its path and
 * offset, from which a Reader later fetches blocks. A failure at one of these checks is logged and
 * yields an empty clip, not a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Log.h"

#include <algorithm>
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
    // Each byte is widened before its shift; a byte of 0x80 or more moved up by 24 as an int would
    // run into the sign bit.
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

// Where a WAV file's chunks lie: its format, and the place of its samples (not read here, so a
// long one is never held).
struct Chunks {
    std::optional<Format> format;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
    bool hasData = false;
};

Format readFormat(std::span<const std::uint8_t> chunk) {
    Format f;
    f.encoding = u16(chunk, 0);
    f.channels = u16(chunk, 2);
    // A stored rate of 2^31 or more turns negative here and is then refused by unsupported().
    f.sampleRate = static_cast<int>(u32(chunk, 4));
    f.bitsPerSample = u16(chunk, 14);
    // The extensible header names the real encoding in the first two bytes of its sub-format.
    if (f.encoding == FormatExtensible && chunk.size() >= 26) {
        f.encoding = u16(chunk, 24);
    }
    return f;
}

// Walks the RIFF chunks of `total` bytes, each header read through `read(at, count)` (fewer bytes
// when they cannot be read); an error text on failure.
template <typename Read> std::string readChunks(std::size_t total, const Read& read, Chunks& out) {
    const std::vector<std::uint8_t> head = read(0, 12);
    if (head.size() < 12 || !tagIs(head, 0, "RIFF") || !tagIs(head, 8, "WAVE")) {
        return "not a WAV file";
    }
    std::size_t at = 12;
    // Fewer than eight bytes left over cannot hold a header and are ignored. The condition also
    // keeps `total - body` below from wrapping round.
    while (at + 8 <= total) {
        const std::vector<std::uint8_t> header = read(at, 8);
        const std::size_t body = at + 8;
        // A header that could not be read in full counts as `total` bytes, more than can follow
        // it, so the check below returns before tagIs touches the missing bytes.
        const std::size_t size = header.size() == 8 ? u32(header, 4) : total;
        if (size > total - body) {
            return "truncated chunk";
        }
        if (tagIs(header, 0, "fmt ")) {
            const std::vector<std::uint8_t> chunk = read(body, std::min<std::size_t>(size, 26));
            if (size < 16 || chunk.size() < 16) {
                return "short format chunk";
            }
            out.format = readFormat(chunk);
        } else if (tagIs(header, 0, "data")) {
            out.dataOffset = body;
            out.dataSize = size;
            out.hasData = true;
        }
        // With a chunk at 12 and a size of 5, the body starts at 20 and the next header is sought
        // at 26. If the last pad byte is missing, `at` passes `total` and the loop simply ends.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    // Checked after the walk, so the two chunks may come in either order; of repeated ones the
    // last counts.
    if (!out.format) {
        return "no format chunk";
    }
    if (!out.hasData) {
        return "no data chunk";
    }
    return {};
}

// Reads of a span of bytes, as readChunks asks for them.
auto spanReader(std::span<const std::uint8_t> bytes) {
    // The lambda keeps only a view, so the bytes must outlive it. Requests beyond the end are
    // clipped to what exists, down to an empty vector.
    return [bytes](std::size_t at, std::size_t count) {
        const std::size_t from = std::min(at, bytes.size());
        const auto part = bytes.subspan(from, std::min(count, bytes.size() - from));
        return std::vector<std::uint8_t>(part.begin(), part.end());
    };
}

// Reads of an open file, as readChunks asks for them.
auto fileReader(std::ifstream& file) {
    return [&file](std::size_t at, std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        // A read that ran past the end leaves the stream failed, and later seeks and reads would
        // fail too without this.
        file.clear();
        file.seekg(static_cast<std::streamoff>(at));
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        return bytes;
    };
}

std::string unsupported(const Format& f) {
    // Accepting only these formats makes a frame 2, 4 or 8 bytes, so the divisions by
    // frameBytesOf() never meet zero.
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

std::size_t frameBytesOf(const Format& f) {
    return static_cast<std::size_t>(f.bitsPerSample / 8 * f.channels);
}

std::size_t framesOf(std::size_t samples, int channels) {
    // Zero channels do occur, in the empty clips made by failed().
    return channels > 0 ? samples / static_cast<std::size_t>(channels) : 0;
}

float pcmSample(std::span<const std::uint8_t> b, std::size_t at) {
    // The cast to int16_t restores the sign: 0xC000 becomes -16384 and gives -0.5. Dividing by
    // 32768 maps the range onto -1 up to just below 1.
    return static_cast<float>(static_cast<std::int16_t>(u16(b, at))) / 32768.0f;
}

float floatSample(std::span<const std::uint8_t> b, std::size_t at) {
    const std::uint32_t bits = u32(b, at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::shared_ptr<const AudioClip> decode(std::string name, const Format& f,
                                        std::span<const std::uint8_t> data) {
    // Rounds down to whole frames: 10 bytes of 16-bit stereo are two frames of 4 bytes, so 4
    // samples, and the last 2 bytes are dropped.
    const std::size_t count = data.size() / frameBytesOf(f) * static_cast<std::size_t>(f.channels);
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

// Members are initialised in the order the class declares them, so `floats` has to be declared
// before `frameCount` and `sampleBytes`, which measure it after the move.
AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int sampleRate, int channels)
    : clipName(std::move(name)), floats(std::move(interleaved)),
      frameCount(framesOf(floats.size(), channels)), rate(sampleRate), channelCount(channels),
      sampleBytes(MemoryUse::Sound, floats.size() * sizeof(float)) {}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> interleaved, int sampleRate, int channels)
    : clipName(std::move(name)), pcm(std::move(interleaved)), frameCount(framesOf(pcm.size(), channels)),
      rate(sampleRate), channelCount(channels),
      sampleBytes(MemoryUse::Sound, pcm.size() * sizeof(std::int16_t)) {}

AudioClip::AudioClip(std::string name, Stream from, std::size_t frames, int sampleRate, int channels)
    : clipName(std::move(name)), stream(std::move(from)), frameCount(frames), rate(sampleRate),
      channelCount(channels) {}

std::vector<float> AudioClip::samples() const {
    std::vector<float> all(frameCount * static_cast<std::size_t>(std::max(channelCount, 0)));
    Reader reader(*this);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto channels = static_cast<std::size_t>(channelCount);
        // In stereo, index 5 is frame 2, channel 1. With no channels the vector is empty and these
        // divisions are never reached.
        all[i] = reader.sample(i / channels, static_cast<int>(i % channels));
    }
    return all;
}

// Only the chunks' headers are read for a streamed clip: its samples are never all in memory at
// once (a browser's file system would copy a mapped file whole into the heap).
std::shared_ptr<const AudioClip> AudioClip::load(const std::filesystem::path& file,
                                                 std::size_t streamedBytes) {
    std::string name = file.stem().string();
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t total = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        return failed(std::move(name), file.string(), "cannot open the file");
    }
    const auto read = fileReader(in);
    Chunks chunks;
    if (std::string error = readChunks(static_cast<std::size_t>(total), read, chunks); !error.empty()) {
        return failed(std::move(name), file.string(), error);
    }
    const Format& f = *chunks.format;
    if (std::string error = unsupported(f); !error.empty()) {
        return failed(std::move(name), file.string(), error);
    }
    if (chunks.dataSize <= streamedBytes) {
        const std::vector<std::uint8_t> data = read(chunks.dataOffset, chunks.dataSize);
        // The chunk's size was checked against the file's reported length, yet the read itself can
        // still come up short.
        if (data.size() != chunks.dataSize) {
            return failed(std::move(name), file.string(), "truncated chunk");
        }
        return decode(std::move(name), f, data);
    }
    const std::size_t frames = chunks.dataSize / frameBytesOf(f);
    // The clip remembers the path, not the open file, which closes on return; the file must
    // therefore stay in place and unchanged while the clip is in use.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), Stream{file, chunks.dataOffset, f.encoding == FormatPcm}, frames,
                      f.sampleRate, f.channels));
}

// Each reader opens a file of its own, so readers of one clip keep separate positions. A file that
// has gone missing is not reported here: its blocks come out silent.
AudioClip::Reader::Reader(const AudioClip& read) : clip(read) {
    if (clip.stream) {
        file.open(clip.stream->file, std::ios::binary);
    }
}

float AudioClip::Reader::sample(std::size_t frame, int channel) {
    if (!clip.stream) {
        return clip.sample(frame, channel);
    }
    // A block starts at the frame asked for, so reading forwards reloads once per 8192 frames,
    // while a step back before the block's start loads a whole new one.
    if (frame < firstFrame || frame >= firstFrame + blockFrames) {
        readBlockAt(frame);
    }
    const std::size_t at = (frame - firstFrame) * static_cast<std::size_t>(clip.channelCount) +
                           static_cast<std::size_t>(channel);
    // At or past the clip's end the block is empty, and this gives silence.
    return at < block.size() ? block[at] : 0.0f;
}

// A block of frames starting at `frame`, converted to floats as the held samples would be.
void AudioClip::Reader::readBlockAt(std::size_t frame) {
    constexpr std::size_t BlockFrames = 8192;
    const auto channels = static_cast<std::size_t>(clip.channelCount);
    const std::size_t sampleSize = clip.stream->pcm16 ? 2 : 4;
    // The inner min keeps the subtraction from wrapping: in a clip of 10000 frames, asking for
    // frame 9000 loads 1000 frames and asking for 12000 loads none.
    const std::size_t frames = std::min(BlockFrames, clip.frameCount - std::min(frame, clip.frameCount));
    std::vector<std::uint8_t> raw(frames * channels * sampleSize);
    file.clear();
    // Frame 10000 of 16-bit stereo whose data begins at byte 44 lies at 44 + 10000 * 2 * 2 =
    // 40044.
    file.seekg(static_cast<std::streamoff>(clip.stream->dataOffset + frame * channels * sampleSize));
    file.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    // A read that stops short fails the whole block, so a file cut since loading gives a silent
    // block, not a partly filled one.
    const bool read = file.good();
    block.resize(raw.size() / sampleSize);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = !read ? 0.0f : clip.stream->pcm16 ? pcmSample(raw, i * 2) : floatSample(raw, i * 4);
    }
    firstFrame = frame;
    blockFrames = frames;
    // Capacity, not size: a shorter last block does not shrink the vector's memory, and the tally
    // counts what is held.
    blockBytes.set(block.capacity() * sizeof(float));
}

std::shared_ptr<const AudioClip> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes) {
    Chunks chunks;
    if (std::string error = readChunks(bytes.size(), spanReader(bytes), chunks); !error.empty()) {
        return failed(name, name, error);
    }
    const Format& f = *chunks.format;
    if (std::string error = unsupported(f); !error.empty()) {
        return failed(name, name, error);
    }
    // readChunks has checked that the data chunk lies inside `bytes`, so the subspan is in range.
    return decode(std::move(name), f, bytes.subspan(chunks.dataOffset, chunks.dataSize));
}

} // namespace engine
