#include "engine/render/ArtScale.h"

#include <cmath>

namespace engine {

int nearestArtScale(float outputScale, std::span<const int> available) {
    if (!(outputScale > 0)) {
        outputScale = 1;
    }
    int best = 0;
    float bestDistance = 0;
    for (int scale : available) {
        if (scale <= 0) {
            continue;
        }
        const float distance = std::abs(std::log(static_cast<float>(scale) / outputScale));
        // A relative tolerance, so a split that is even on paper is even in floats too.
        const bool nearer = best == 0 || distance < bestDistance - 1e-5f;
        const bool tieToLarger = std::abs(distance - bestDistance) <= 1e-5f && scale > best;
        if (nearer || tieToLarger) {
            best = scale;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace engine
