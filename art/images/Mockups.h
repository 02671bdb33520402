#pragma once
// Screens put together from the generated images, to judge them as a player would see them.
#include "art/images/Catalog.h"

namespace artgen {

inline constexpr double MockupWidth = 480;
inline constexpr double MockupHeight = 800;

// Draws four screens side by side (menu; game page; help page with windows; level map), each
// 480 x 800 design pixels, starting at the current origin.
inline constexpr int MockupCount = 4;
void drawMockups(cairo_t* cr, const Catalog& catalog);

} // namespace artgen
