#pragma once
#include <span>

namespace engine {

// The art set to draw at `outputScale` output pixels per design pixel, among the scales the art
// was drawn at: the nearest by ratio (1.4 takes 1, 1.5 takes 2), an even split going to the
// larger, sharper set. 0 when there is none. Every backend picks its set with this.
int nearestArtScale(float outputScale, std::span<const int> available);

} // namespace engine
