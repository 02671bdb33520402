/*
 * Encodes and decodes small images to check that pixels survive, that every supported colour type
 * becomes 8-bit RGBA, and that damaged or oversized input gives an empty result. Some inputs are
 * made here from a 3 by 2 sample, in part by changing its header; others are fixture files. Tests
 * that use a fixture first check that it was found, because a missing one reads as empty bytes and
 * would fail to decode for the wrong reason.
 */
#include "engine/io/Png.h"

#include "tests/engine/io/Fixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

Image sampleImage() {
    Image image{3, 2, {}};
    for (int i = 0; i < image.width * image.height; ++i) {
        // The largest step is 5 * 40 = 200, so it fits a byte. Pixel 0 becomes 0, 255, 7 with
        // alpha 0 and pixel 5 becomes 200, 55, 7 with alpha 250. A codec that dropped the colour
        // of transparent pixels would fail on pixel 0.
        auto step = static_cast<std::uint8_t>(i * 40);
        image.rgba.insert(image.rgba.end(), {step, static_cast<std::uint8_t>(255 - step), 7,
                                             static_cast<std::uint8_t>(i == 0 ? 0 : 255 - i)});
    }
    return image;
}

// Writes the highest byte first, so 100000 becomes 00 01 86 a0. The caller must leave room for
// four bytes from the given position.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The width and height fields of the header chunk sit right after the signature and chunk head.
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                          std::uint32_t height) {
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    return png;
}

TEST(PngTest, RoundTripKeepsEveryPixel) {
    auto original = sampleImage();

    auto encoded = Png::encode(original);
    ASSERT_TRUE(encoded);
    auto decoded = Png::decode(*encoded);

    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(PngTest, BadBytesFailCleanly) {
    auto good = *Png::encode(sampleImage());
    // In order: nothing, plain text, a bare signature, half a file, then headers claiming sizes
    // that the data of the sample does not match. 8000 by 8000 alone would mean 64 million pixels,
    // or 256 million bytes of RGBA.
    std::vector<std::vector<std::uint8_t>> cases{
        {},
        {'h', 'e', 'l', 'l', 'o'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),
        withClaimedSize(good, 100000, 100000),
        withClaimedSize(good, Png::MaxSide + 1, 1),
        withClaimedSize(good, 8000, 8000),
        withClaimedSize(good, 0, 2),
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Png::decode(cases[i]));
    }
}

std::vector<std::uint8_t> fixture(const std::string& name) {
    return Files::readBytes(std::string(ORBTANGLE_TEST_FIXTURES) + "/png/" + name)
        .value_or(std::vector<std::uint8_t>{});
}

struct FixtureCase {
    std::string file;
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

// Every kind of PNG a file service may send arrives as 8-bit RGBA. "empty-first-idat.png" is a
// legal 82-byte file whose first data chunk is empty: a decoder that copies from a null buffer
// for it fails under the sanitizers.
TEST(PngTest, EveryColourTypeArrivesAsRgba) {
    // Grey is repeated over three channels, images without transparency get alpha 0xff, palette
    // entries keep their own alpha, and 16-bit channels come down to one byte each.
    const std::vector<FixtureCase> cases{
        {"empty-first-idat.png", 1, 1, {0xff, 0, 0, 0xff}},
        {"grey.png", 2, 1, {0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"grey-alpha.png", 1, 1, {0x40, 0x40, 0x40, 0xc0}},
        {"palette.png", 2, 1, {0xff, 0, 0, 0xff, 0, 0, 0xff, 0x80}},
        {"rgb16.png", 1, 1, {0x12, 0xab, 0xff, 0xff}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        const auto decoded = Png::decode(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
        EXPECT_EQ(decoded->rgba, c.rgba);
    }
}

// Cut anywhere, the odd file is a clean failed read, never a read past its end.
TEST(PngTest, EveryPrefixOfTheEmptyChunkFileFailsCleanly) {
    const auto whole = fixture("empty-first-idat.png");
    ASSERT_EQ(whole.size(), 82u);
    // The last 12 bytes are the empty end chunk: length, type and checksum of 4 bytes each. The
    // loop therefore tries lengths 0 to 69, all of which cut into something before that chunk.
    for (std::size_t length = 0; length < whole.size() - 12; ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Png::decode(std::span(whole).first(length)));
    }
}

TEST(PngTest, AnImageBeyondTheCallersLimitIsRefused) {
    const auto icon = fixture("icon-4096.png");
    ASSERT_FALSE(icon.empty());
    const auto good = *Png::encode(sampleImage());
    EXPECT_FALSE(Png::decode(icon, {512, 512u * 512u}));
    // The limits are the longest side and the total number of pixels, both inclusive. The sample
    // is 3 wide with 6 pixels, so a side of 2 refuses it, 5 pixels refuse it, and 3 with 6 lets it
    // through.
    EXPECT_FALSE(Png::decode(good, {2, 100}));
    EXPECT_FALSE(Png::decode(good, {3, 5}));
    EXPECT_TRUE(Png::decode(good, {3, 6}));
}

TEST(PngTest, ImagesThatDoNotAddUpAreNotEncoded) {
    auto shortBuffer = sampleImage();
    shortBuffer.rgba.pop_back();
    // The short buffer holds 23 bytes where 3 * 2 * 4 = 24 are needed. The over-wide image has a
    // buffer of the right size, so only its side can be the reason for refusal.
    for (const auto& image :
         {Image{0, 0, {}}, Image{-1, 2, {}}, shortBuffer,
          Image{Png::MaxSide + 1, 1, std::vector<std::uint8_t>((Png::MaxSide + 1) * 4)}}) {
        EXPECT_FALSE(Png::encode(image));
    }
}

} // namespace
} // namespace engine
