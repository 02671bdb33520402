/*
 * Assembles a WAV file byte by byte from a few header fields and a list of samples. A test sets
 * the fields, appends samples with the chainable calls, and then asks for the finished bytes,
 * which can be done repeatedly because nothing is consumed. The header is built from the fields
 * alone and is not checked against the samples, so mismatched files can be made too.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wavtest {

// Builds WAV files in memory, so each test states the exact header it reads.
struct Wav {
    explicit Wav(std::uint16_t encodingTag = 1, std::uint16_t channelCount = 1, std::uint32_t rate = 44100,
                 std::uint16_t bitsPerSample = 16)
        : encoding(encodingTag), channels(channelCount), sampleRate(rate), bits(bitsPerSample) {}

    std::uint16_t encoding;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint16_t bits;
    std::vector<std::uint8_t> data;
    bool extensible = false;
    std::string extraChunk; // written before the data chunk, if not empty

    static void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
        // WAV numbers are little-endian: the low byte goes first, and put32 likewise writes the
        // low half first.
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
        put16(b, static_cast<std::uint16_t>(v));
        put16(b, static_cast<std::uint16_t>(v >> 16));
    }
    static void tag(std::vector<std::uint8_t>& b, const char* t) {
        // Exactly four characters are read and no terminator is written, which is why the format
        // tag needs its trailing space.
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(t[i]));
        }
    }

    Wav& pcm16(std::initializer_list<std::int16_t> samples) {
        for (std::int16_t s : samples) {
            put16(data, static_cast<std::uint16_t>(s));
        }
        return *this;
    }
    Wav& float32(std::initializer_list<float> samples) {
        for (float s : samples) {
            std::uint32_t bits32;
            // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and is
            // stored as 00 00 80 3F. Encoding and bits stay as the constructor set them.
            std::memcpy(&bits32, &s, 4);
            put32(data, bits32);
        }
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> body;
        tag(body, "WAVE");
        tag(body, "fmt ");
        put32(body, extensible ? 40 : 16);
        put16(body, extensible ? 0xFFFE : encoding);
        put16(body, channels);
        put32(body, sampleRate);
        put32(body, sampleRate * channels * bits / 8u);
        put16(body, static_cast<std::uint16_t>(channels * bits / 8));
        put16(body, bits);
        if (extensible) {
            // The extension brings the chunk to 40 bytes: 16 basic, 2 for this size field, and the
            // 22 it announces (2 + 4 + 2 + 14). The real encoding moves into the sub-format, since
            // the main tag is now 0xFFFE.
            put16(body, 22);
            put16(body, bits);
            put32(body, 0);
            put16(body, encoding);
            body.insert(body.end(), 14, 0);
        }
        if (!extraChunk.empty()) {
            tag(body, "LIST");
            put32(body, static_cast<std::uint32_t>(extraChunk.size()));
            body.insert(body.end(), extraChunk.begin(), extraChunk.end());
            // Chunks start at even offsets. The padding byte is not counted in the size field: 3
            // bytes of text are announced as 3 but occupy 4.
            if (extraChunk.size() % 2) {
                body.push_back(0);
            }
        }
        tag(body, "data");
        put32(body, static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        std::vector<std::uint8_t> file;
        tag(file, "RIFF");
        put32(file, static_cast<std::uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

} // namespace wavtest
