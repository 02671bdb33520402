#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr double Pi = std::numbers::pi;
// A burst stays within its own cell and a little beyond, so that at the board's edge it is not
// cut by the window.
constexpr double BurstFrame = 110;
// A blast covers the bomb's 3 x 3 neighbourhood (198 x 246 pixels).
constexpr double BlastFrame = 250;
constexpr int Sparks = 14;

// One moment of the burst, t from 0 (pop) to 1 (gone).
void burstFrame(cairo_t* cr, double t) {
    const double c = BurstFrame / 2;
    const double fade = 1 - t;

    const double flashR = 20 + 14 * std::sqrt(t);
    circle(cr, c, c, flashR);
    fillWith(cr, radial(c, c, 0, c, c, flashR,
                        {{0, palette::white.withAlpha(fade * fade)},
                         {0.5, palette::goldLight.withAlpha(0.9 * fade * fade)},
                         {1, palette::gold.withAlpha(0)}}));

    const double ringR = 14 + 26 * std::pow(t, 0.6);
    circle(cr, c, c, ringR);
    strokeWith(cr, palette::goldLight.withAlpha(0.95 * fade), 1 + 5 * fade);
    circle(cr, c, c, ringR * 0.78);
    strokeWith(cr, palette::white.withAlpha(0.55 * fade * fade), 1 + 3 * fade);

    const Rgba sparkColours[] = {palette::white, palette::goldLight, hex(0xff5fb8), hex(0x4fd8ff)};
    for (int i = 0; i < Sparks; ++i) {
        const double angle = 2 * Pi * i / Sparks + scatter(i, 1) * 0.4;
        const double reach = (24 + 18 * scatter(i, 2)) * std::pow(t, 0.6) + 8;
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

// One moment of a bomb's blast: a white-hot flash over the neighbourhood that fades fast, and
// a shock ring that races out to its edge, t from 0 to 1.
void blastFrame(cairo_t* cr, double t) {
    const double c = BlastFrame / 2;
    const double flash = std::max(0.0, 1 - t * 1.8);
    const double flashR = 60 + 70 * std::sqrt(t);
    circle(cr, c, c, flashR);
    fillWith(cr, radial(c, c, 0, c, c, flashR,
                        {{0, palette::white.withAlpha(flash)},
                         {0.45, hex(0xffe9a0).withAlpha(0.85 * flash)},
                         {1, hex(0xff8a2a).withAlpha(0)}}));

    const double fade = 1 - t;
    const double ringR = 30 + 90 * std::pow(t, 0.5);
    circle(cr, c, c, ringR);
    strokeWith(cr, hex(0xffb347).withAlpha(0.9 * fade), 3 + 10 * fade);
    circle(cr, c, c, ringR);
    strokeWith(cr, palette::white.withAlpha(0.8 * fade * fade), 1 + 4 * fade);
    circle(cr, c, c, ringR * 0.7);
    strokeWith(cr, hex(0xff6a2a).withAlpha(0.5 * fade * fade), 1 + 3 * fade);
}

} // namespace

void addBurst(Catalog& catalog) {
    const Grid grid{5, 2};
    catalog.add("burst", sheet(BurstFrame, BurstFrame, grid, [&](cairo_t* cr, int frame) {
                    burstFrame(cr, (frame + 0.5) / grid.frames());
                }));
    const Grid blastGrid{4, 2};
    catalog.add("blast", sheet(BlastFrame, BlastFrame, blastGrid, [&](cairo_t* cr, int frame) {
                    blastFrame(cr, (frame + 0.5) / blastGrid.frames());
                }));
}

} // namespace artgen
