/*
 * Writes clips as 16-bit PCM WAV files and reads the same kind back as doubles. Writing builds the
 * whole file in memory before it opens the path. Reading loads the whole file, walks its chunks in
 * order and returns at the first data chunk, so the format chunk has to come earlier. Files that
 * cannot be opened, are cut short or have another format end in a runtime_error.
 */
#include "art/sounds/Wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace SoundGen {

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t BitsPerSample = 16;
// Used in both directions, so 1.0 stands for 32767 and -1.0 for -32767.
constexpr double FullScale = 32767.0;

class ByteWriter {
  public:
    void text(std::string_view letters) { bytes.insert(bytes.end(), letters.begin(), letters.end()); }
    void u16(std::uint16_t value) { little(value, 2); }
    void u32(std::uint32_t value) { little(value, 4); }
    const std::vector<char>& data() const { return bytes; }

  private:
    void little(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            // Low byte first, as WAV requires, whatever the machine's own order: 44100 is 0xAC44
            // and goes out as 44 AC.
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
        }
    }
    std::vector<char> bytes;
};

// A cursor over the file's bytes. Each read checks the remaining length through need before it
// moves, so a short file throws instead of reading past the end.
class ByteReader {
  public:
    explicit ByteReader(std::vector<unsigned char> contents) : bytes(std::move(contents)) {}
    bool has(std::size_t count) const { return position + count <= bytes.size(); }
    std::string text(std::size_t count) {
        need(count);
        std::string letters(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                            bytes.begin() + static_cast<std::ptrdiff_t>(position + count));
        position += count;
        return letters;
    }
    std::uint32_t little(int count) {
        need(static_cast<std::size_t>(count));
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            // The bytes are unsigned, so one above 127 does not spread its sign over the higher
            // bits.
            value |= static_cast<std::uint32_t>(bytes[position++]) << (8 * i);
        }
        return value;
    }
    void skip(std::size_t count) {
        need(count);
        position += count;
    }

  private:
    void need(std::size_t count) const {
        if (!has(count)) {
            throw std::runtime_error("truncated WAV file");
        }
    }
    std::vector<unsigned char> bytes;
    std::size_t position = 0;
};

std::int16_t toPcm(double sample) {
    // Clamping comes first, since a louder sample would wrap round in 16 bits and turn into a loud
    // crack. 0.5 gives 16383.5, which rounds to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * FullScale));
}

std::vector<unsigned char> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Stream buffer iterators take the bytes as they are; formatted reading would skip those that
    // look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

void writeWav(const std::filesystem::path& path, const Audio& audio) {
    const auto channels = static_cast<std::uint16_t>(audio.channels);
    const auto blockAlign = static_cast<std::uint16_t>(channels * BitsPerSample / 8);
    // The size fields hold 32 bits, so the samples and the 36 bytes counted with them must stay
    // below 4 GiB.
    const auto dataBytes = static_cast<std::uint32_t>(audio.samples.size() * sizeof(std::int16_t));
    ByteWriter out;
    out.text("RIFF");
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // data header, then the samples.
    out.u32(36 + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);
    out.u16(PcmFormat);
    out.u16(channels);
    out.u32(SampleRate);
    // Bytes per second: 44100 * 4 = 176400 for stereo.
    out.u32(static_cast<std::uint32_t>(SampleRate) * blockAlign);
    out.u16(blockAlign);
    out.u16(BitsPerSample);
    out.text("data");
    out.u32(dataBytes);
    for (double sample : audio.samples) {
        out.u16(static_cast<std::uint16_t>(toPcm(sample)));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data().data(), static_cast<std::streamsize>(out.data().size()));
    // A path that could not be opened also leaves the stream failed, so this one check covers both
    // cases.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Audio readWav(const std::filesystem::path& path) {
    ByteReader in(fileBytes(path));
    if (in.text(4) != "RIFF") {
        throw std::runtime_error(path.string() + " is not a RIFF file");
    }
    // The overall size is ignored; the walk below goes by the bytes that are really there.
    in.skip(4);
    if (in.text(4) != "WAVE") {
        throw std::runtime_error(path.string() + " is not a WAVE file");
    }
    // Zero channels means that no format chunk has been seen yet.
    Audio audio{0, {}};
    // A chunk header takes 8 bytes, so fewer than that end the walk.
    while (in.has(8)) {
        const std::string chunk = in.text(4);
        const std::uint32_t size = in.little(4);
        if (chunk == "fmt ") {
            if (size < 16) {
                throw std::runtime_error(path.string() + " has a short format chunk");
            }
            const std::uint32_t format = in.little(2);
            audio.channels = static_cast<int>(in.little(2));
            const std::uint32_t rate = in.little(4);
            // Passes over the byte rate (4) and block size (2), which follow from the fields that
            // are checked.
            in.skip(6);
            const std::uint32_t bits = in.little(2);
            if (format != PcmFormat || bits != BitsPerSample || rate != SampleRate ||
                (audio.channels != 1 && audio.channels != 2)) {
                throw std::runtime_error(path.string() + " is not 16-bit PCM, mono or stereo, at 44100 Hz");
            }
            // 16 bytes of the chunk have been read. Chunks are padded to an even length without
            // counting the pad, so a size of 17 skips 1 + 1 bytes and 18 skips 2.
            in.skip(size - 16 + (size & 1u));
        } else if (chunk == "data") {
            if (audio.channels == 0) {
                throw std::runtime_error(path.string() + " has its samples before their format");
            }
            audio.samples.resize(size / sizeof(std::int16_t));
            for (double& sample : audio.samples) {
                // The cast to a signed type restores the sign: 0xFFFF becomes -1, not 65535.
                sample = static_cast<std::int16_t>(in.little(2)) / FullScale;
            }
            return audio;
        } else {
            // Unknown chunks, such as tags, are passed over together with their pad byte, or the
            // next header would be read one byte off.
            in.skip(size + (size & 1u));
        }
    }
    throw std::runtime_error(path.string() + " has no samples");
}

} // namespace SoundGen
