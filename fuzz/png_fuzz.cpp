// Downloaded and cached images: decoded with the limits of the file loader. A decoded picture is
// within the limits, its pixels add up, and it survives the cache's re-encoding unchanged.
#include "engine/io/Png.h"
#include "net/UHttp.h"

#include <cstdlib>

using net::UHttp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr engine::PngLimits limits{UHttp::MaxImageSide,
                                       static_cast<std::size_t>(UHttp::MaxImageSide) * UHttp::MaxImageSide};
    const auto picture = engine::Png::decode({data, size}, limits);
    if (!picture) {
        return 0;
    }
    if (picture->width > limits.maxSide || picture->height > limits.maxSide ||
        picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4) {
        std::abort();
    }
    const auto copy = engine::Png::encode(*picture);
    const auto again = copy ? engine::Png::decode(*copy, limits) : std::nullopt;
    if (!again || again->width != picture->width || again->height != picture->height ||
        again->rgba != picture->rgba) {
        std::abort();
    }
    return 0;
}
