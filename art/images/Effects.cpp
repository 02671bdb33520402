#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double BurstFrame = 140;
constexpr int Sparks = 14;

// One moment of the burst, t from 0 (pop) to 1 (gone).
void burstFrame(cairo_t* cr, double t) {
    const double c = BurstFrame / 2;
    const double fade = 1 - t;

    const double flashR = 22 + 20 * std::sqrt(t);
    circle(cr, c, c, flashR);
    fillWith(cr, radial(c, c, 0, c, c, flashR,
                        {{0, palette::white.withAlpha(fade * fade)},
                         {0.5, palette::goldLight.withAlpha(0.9 * fade * fade)},
                         {1, palette::gold.withAlpha(0)}}));

    const double ringR = 14 + 36 * std::pow(t, 0.6);
    circle(cr, c, c, ringR);
    strokeWith(cr, palette::goldLight.withAlpha(0.95 * fade), 1 + 5 * fade);
    circle(cr, c, c, ringR * 0.78);
    strokeWith(cr, palette::white.withAlpha(0.55 * fade * fade), 1 + 3 * fade);

    const Rgba sparkColours[] = {palette::white, palette::goldLight, hex(0xff5fb8), hex(0x4fd8ff)};
    for (int i = 0; i < Sparks; ++i) {
        const double angle = 2 * Pi * i / Sparks + scatter(i, 1) * 0.4;
        const double reach = (32 + 30 * scatter(i, 2)) * std::pow(t, 0.6) + 10;
        const double x = c + std::cos(angle) * reach;
        const double y = c + std::sin(angle) * reach + 10 * t * t;
        const double size = (4 + 5 * scatter(i, 3)) * (1 - 0.7 * t);
        const Rgba colour = sparkColours[i % 4].withAlpha(std::clamp(1.2 - t * t * 1.2, 0.0, 1.0));
        if (i % 2 == 0) {
            starPath(cr, x, y, size, size * 0.35, 4, angle);
        } else {
            circle(cr, x, y, size * 0.55);
        }
        fillWith(cr, colour);
    }
}

} // namespace

void addBurst(Catalog& catalog) {
    const Grid grid{5, 2};
    catalog.add("burst", sheet(BurstFrame, BurstFrame, grid, [&](cairo_t* cr, int frame) {
                    burstFrame(cr, (frame + 0.5) / grid.frames());
                }));
}

} // namespace artgen
