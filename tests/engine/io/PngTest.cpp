#include "engine/io/Png.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Image sampleImage() {
    Image image{3, 2, {}};
    for (int i = 0; i < image.width * image.height; ++i) {
        auto step = static_cast<std::uint8_t>(i * 40);
        image.rgba.insert(image.rgba.end(), {step, static_cast<std::uint8_t>(255 - step), 7,
                                             static_cast<std::uint8_t>(i == 0 ? 0 : 255 - i)});
    }
    return image;
}

// Checked writes: GCC cannot see at -O3 that an encoded image is longer than its header, and
// takes an unchecked write for an overflow.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The width and height fields of the header chunk sit right after the signature and chunk head.
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                          std::uint32_t height) {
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

TEST(PngTest, ImagesThatDoNotAddUpAreNotEncoded) {
    auto shortBuffer = sampleImage();
    shortBuffer.rgba.pop_back();
    for (const auto& image :
         {Image{0, 0, {}}, Image{-1, 2, {}}, shortBuffer,
          Image{Png::MaxSide + 1, 1, std::vector<std::uint8_t>((Png::MaxSide + 1) * 4)}}) {
        EXPECT_FALSE(Png::encode(image));
    }
}

} // namespace
} // namespace engine
