// Page backgrounds, the title art and the letterbox frame bars.
#include "art/images/Assets.h"

#include "art/images/Bubbles.h"
#include "art/images/Catalog.h"
#include "art/images/Pictograms.h"
#include "art/images/Text.h"
#include "art/images/Widgets.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace artgen {

namespace {

constexpr double StageWidth = 480;
constexpr double StageHeight = 800;
constexpr double Pi = std::numbers::pi;

// Board cell pitch and the board's origin on the game page: the cell sockets of the game
// background sit exactly under the bubbles.
constexpr double BoardX = 42;
constexpr double BoardY = 170;
constexpr int BoardSide = 7;

// Both stops carry the same colour and the alpha alone falls to 0 at r, so the light ends without
// a visible edge.
void softLight(cairo_t* cr, double cx, double cy, double r, const Rgba& colour) {
    circle(cr, cx, cy, r);
    fillWith(cr, radial(cx, cy, 0, cx, cy, r, {{0, colour}, {1, colour.withAlpha(0)}}));
}

// The shared night sky: gradient, coloured haze, out-of-focus bubbles and tiny stars.
void nightSky(cairo_t* cr, const Box& area, int salt) {
    // The salt picks the scene: bubbles use salt to salt + 3 and stars salt + 7 to salt + 10, so
    // position, size and brightness vary separately yet repeat on each run.
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    fillWith(cr, vertical(area, {{0, palette::nightTop}, {0.6, hex(0x2a1c62)}, {1, palette::nightBottom}}));
    softLight(cr, area.x + area.w * 0.15, area.y + area.h * 0.3, area.w * 0.7, hex(0x4a2fa0, 0.35));
    softLight(cr, area.x + area.w * 0.9, area.y + area.h * 0.75, area.w * 0.8, hex(0xb03a9a, 0.22));
    for (int i = 0; i < 18; ++i) {
        const double x = area.x + area.w * scatter(i, salt);
        const double y = area.y + area.h * scatter(i, salt + 1);
        const double r = 10 + 38 * scatter(i, salt + 2);
        const Rgba tint = bubbleColour(1 + i % 6).withAlpha(0.08 + 0.08 * scatter(i, salt + 3));
        circle(cr, x, y, r);
        // The gradient starts up and left of the centre, where the ball looks brightest, and fades
        // out over the last fifth of the radius, which gives the unfocused edge.
        fillWith(cr, radial(x - r * 0.3, y - r * 0.3, 0, x, y, r,
                            {{0, tint.lighter(0.4)}, {0.8, tint}, {1, tint.withAlpha(0)}}));
    }
    for (int i = 0; i < 70; ++i) {
        const double x = area.x + area.w * scatter(i, salt + 7);
        const double y = area.y + area.h * scatter(i, salt + 8);
        const double r = 0.6 + 1.6 * scatter(i, salt + 9);
        // r runs from 0.6 to 2.2, so about a quarter of the stars pass 1.8 and get four points;
        // the rest are dots.
        if (r > 1.8) {
            starPath(cr, x, y, r * 2.2, r * 0.45, 4);
        } else {
            circle(cr, x, y, r);
        }
        fillWith(cr, palette::white.withAlpha(0.25 + 0.5 * scatter(i, salt + 10)));
    }
}

// Rolling hills of bubbles along the bottom edge.
void bubbleHills(cairo_t* cr, double baseY, int salt) {
    // The back row comes first, mixed further towards the night colour; the second row, 34 lower,
    // then covers its base.
    for (int layer = 0; layer < 2; ++layer) {
        const double y = baseY + layer * 34;
        for (int i = 0; i < 11; ++i) {
            const double x = -20 + i * 52 + 20 * scatter(i, salt + layer);
            const double r = 34 + 22 * scatter(i, salt + layer + 5);
            const Rgba c =
                bubbleColour(1 + (i + layer * 3) % 6).mix(palette::nightBottom, layer == 0 ? 0.55 : 0.3);
            // The centre drops by 0.4 r, which leaves the top 0.6 r above y: radii of 34 and 56
            // differ by 22, but their tops by about 13.
            glossySphere(cr, x, y + r * 0.4, r, c);
        }
    }
}

// Faint light rays fanning down from a point.
void rays(cairo_t* cr, double cx, double cy, double length, int count, const Rgba& colour) {
    for (int i = 0; i < count; ++i) {
        // y grows downwards, so Pi / 2 points straight down. Rays are 0.16 radians apart and 0.08
        // wide, spread evenly about that line: 9 rays lean from -0.64 to 0.64.
        const double a = Pi / 2 + (i - (count - 1) / 2.0) * 0.16;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - 0.04) * length, cy + std::sin(a - 0.04) * length);
        cairo_line_to(cr, cx + std::cos(a + 0.04) * length, cy + std::sin(a + 0.04) * length);
        cairo_close_path(cr);
    }
    // The wedges form one path and share an apex, so one gradient centred there fades them
    // together. The path must be empty on entry, or its old contents would be filled as well.
    fillWith(cr, radial(cx, cy, 0, cx, cy, length, {{0, colour}, {1, colour.withAlpha(0)}}));
}

// A frosted card that text can sit on.
void frostedCard(cairo_t* cr, const Box& b) {
    // The fill below is nearly clear, so this shadow also shows through the card and darkens the
    // sky behind it.
    softShadow(
        cr, [&](cairo_t* c) { roundedRect(c, b, 26); }, 10, 0, 6, palette::shadow.withAlpha(0.4));
    roundedRect(cr, b, 26);
    fillKeep(cr, vertical(b, {{0, hex(0xffffff, 0.12)}, {1, hex(0xffffff, 0.05)}}));
    strokeWith(cr, palette::goldLight.withAlpha(0.35), 1.5);
}

void boardTray(cairo_t* cr) {
    // BoardX and BoardY are cell centres, not corners, so the tray starts at 42 - 39 = 3 and 170 -
    // 47 = 123. The 12 added to the size pays for the 6 on both sides.
    const Box tray{BoardX - 33 - 6, BoardY - 41 - 6, CellWidth * BoardSide + 12, CellHeight * BoardSide + 12};
    panel(cr, tray,
          PanelStyle{.bodyTop = hex(0x1b1548),
                     .bodyBottom = hex(0x120e36),
                     .radius = 22,
                     .rim = 5,
                     .shadowBlur = 10,
                     .shadowDrop = 6,
                     .gloss = 0.05});
    for (int row = 0; row < BoardSide; ++row) {
        for (int col = 0; col < BoardSide; ++col) {
            const double x = BoardX + CellWidth * col;
            const double y = BoardY + CellHeight * row;
            circle(cr, x, y, 30.5);
            fillWith(cr,
                     radial(x, y - 6, 4, x, y, 31,
                            {{0, hex(0x2c2470, 0.9)}, {0.85, hex(0x1a1450, 0.9)}, {1, hex(0x0a0724, 0.9)}}));
            // The fill used up the path, so the circle is traced again for its rim.
            circle(cr, x, y, 30.5);
            strokeWith(cr, palette::white.withAlpha(0.06), 1);
        }
    }
}

void menuDecor(cairo_t* cr) {
    softLight(cr, StageWidth / 2, 210, 230, palette::gold.withAlpha(0.22));
    rays(cr, StageWidth / 2, 60, 520, 9, palette::goldLight.withAlpha(0.08));
    bubbleHills(cr, 720, 300);
}

void helpDecor(cairo_t* cr) {
    softLight(cr, StageWidth / 2, 120, 200, palette::gold.withAlpha(0.15));
    frostedCard(cr, {24, 170, StageWidth - 48, 420});
    bubbleHills(cr, 740, 310);
}

// The trophy in the finish of the rest of the art: polished gold with a dark outline, a glow
// behind it, a sheen down the cup and a star on it.
void goldTrophy(cairo_t* cr, double cx, double cy, double size) {
    // Draws on the context it is handed, because glow and softShadow call it with a mask's context
    // instead of cr.
    const auto shape = [&](cairo_t* c) { pictogramPath(c, Pictogram::Trophy, cx, cy, size); };
    glow(cr, shape, size * 0.12, palette::gold.withAlpha(0.45));
    softShadow(cr, shape, size * 0.04, 0, size * 0.05, palette::shadow);
    shape(cr);
    fillKeep(cr, linear(cx - size / 2, 0, cx + size / 2, 0,
                        {{0, palette::goldDark},
                         {0.3, palette::goldLight.lighter(0.4)},
                         {0.55, palette::gold},
                         {1, palette::goldDark.darker(0.2)}}));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeWith(cr, palette::ink, size * 0.02);
    const Box sheen{cx - size * 0.4, cy - size * 0.38, size * 0.16, size * 0.36};
    roundedRect(cr, sheen, sheen.w / 2);
    fillWith(cr, vertical(sheen, {{0, palette::white.withAlpha(0.55)}, {1, palette::white.withAlpha(0)}}));
    glossyStar(cr, cx, cy - size * 0.2, size * 0.13, true);
}

void highDecor(cairo_t* cr) {
    // Starting 40 above the page keeps the point where the rays meet out of sight.
    rays(cr, StageWidth / 2, -40, 700, 11, palette::goldLight.withAlpha(0.12));
    softLight(cr, StageWidth / 2, 330, 220, palette::gold.withAlpha(0.2));
    goldTrophy(cr, StageWidth / 2, 290, 190);
    bubbleHills(cr, 740, 320);
}

void gameDecor(cairo_t* cr) {
    // Darkens the strip behind the counters and fades to nothing at 112, before the tray begins at
    // 123.
    const Box hud{0, 0, StageWidth, 112};
    cairo_rectangle(cr, hud.x, hud.y, hud.w, hud.h);
    fillWith(cr, vertical(hud, {{0, hex(0x0b0828, 0.75)}, {1, hex(0x0b0828, 0.0)}}));
    boardTray(cr);
    // Comes after the tray so that the light, which reaches up to y 530, tints the tray as well.
    softLight(cr, StageWidth / 2, 790, 260, hex(0xb03a9a, 0.25));
}

void levelMapDecor(cairo_t* cr) {
    softLight(cr, 360, 120, 70, palette::goldLight.withAlpha(0.5));
    circle(cr, 360, 120, 34);
    fillWith(cr, radial(350, 110, 2, 360, 120, 34, {{0, hex(0xfffbe6)}, {1, hex(0xffe08a)}}));
    const Rgba hillColours[] = {hex(0x2d1f70), hex(0x23185a), hex(0x1a1248)};
    for (int i = 0; i < 3; ++i) {
        // Ridges stand at 470, 580 and 690, and a later one covers the foot of the one behind. The
        // two waves move a crest by 40 at most, and their phases change with i so that the ridges
        // do not run parallel.
        const double base = 470 + i * 110;
        cairo_move_to(cr, 0, StageHeight);
        cairo_line_to(cr, 0, base);
        // 480 is a multiple of 8, so the last point falls exactly on the right edge and the side
        // drops straight down.
        for (double x = 0; x <= StageWidth; x += 8) {
            cairo_line_to(cr, x, base + 26 * std::sin(x / 70 + i * 1.7) + 14 * std::sin(x / 31 + i));
        }
        cairo_line_to(cr, StageWidth, StageHeight);
        cairo_close_path(cr);
        fillWith(cr, hillColours[i]);
    }
}

// decor paints over the finished sky in the same coordinates, and the canvas is added to the
// catalog once both are on it.
void addBackground(Catalog& catalog, const char* name, int salt, const std::function<void(cairo_t*)>& decor) {
    Canvas canvas(StageWidth, StageHeight);
    nightSky(canvas.cr(), {0, 0, StageWidth, StageHeight}, salt);
    decor(canvas.cr());
    catalog.add(name, canvas);
}

void addTitle(Catalog& catalog) {
    constexpr double W = 440, H = 230;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    const double midY = 128;
    // The tangle: two closed loops of light crossing round the word. Each is one path, so no
    // ends meet anywhere to show a seam.
    const struct {
        double tilt;
        Rgba from, to;
        double width;
    } loops[] = {{-0.13, palette::gold, hex(0xff6fb5), 4}, {0.1, hex(0xff6fb5), palette::gold, 2.6}};
    // Tilts of -0.13 and 0.1 radians lean the rings opposite ways, which is what makes them cross.
    for (const auto& loop : loops) {
        const auto path = [&](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, W / 2, midY - 8);
            cairo_rotate(c, loop.tilt);
            // Turns the unit circle into an ellipse with half axes 204 and 80. The restore drops
            // the scale but keeps the path, so the later stroke has an even width instead of a
            // stretched one.
            cairo_scale(c, W / 2 - 16, 80);
            cairo_new_path(c);
            cairo_arc(c, 0, 0, 1, 0, 2 * Pi);
            cairo_close_path(c);
            cairo_restore(c);
        };
        glow(
            cr,
            [&](cairo_t* c) {
                // Strokes the path here, which leaves nothing for the fill that blurredMask does
                // afterwards; otherwise the whole inside of the ring would glow.
                path(c);
                cairo_set_line_width(c, loop.width * 2);
                cairo_stroke(c);
            },
            6, loop.from.withAlpha(0.45));
        path(cr);
        linear(16, 0, W - 16, 0, {{0, loop.from}, {0.5, loop.to}, {1, loop.from}}).apply(cr);
        cairo_set_line_width(cr, loop.width);
        cairo_stroke(cr);
    }
    TextStyle word = titleStyle(78);
    word.outlineWidth = 7;
    word.shadowDrop = 7;
    word.shadowBlur = 6;
    // Sits between the loops and the orbs in drawing order: the loops pass behind the word and the
    // orbs lie on top of it.
    drawText(cr, "Orbtangle", W / 2, midY, fitted(cr, "Orbtangle", word, W - 40));
    const struct {
        double x, y, r;
        int colour;
    } orbs[] = {{40, 52, 26, 1},   {88, 26, 16, 2},  {392, 40, 24, 4}, {352, 18, 13, 3},
                {412, 190, 20, 6}, {60, 196, 17, 5}, {210, 206, 12, 2}};
    for (const auto& o : orbs) {
        softShadow(
            cr, [&](cairo_t* c) { circle(c, o.x, o.y, o.r); }, o.r * 0.2, 0, o.r * 0.15, palette::shadow);
        drawBubble(cr, o.x, o.y, o.r, o.colour);
    }
    catalog.add("title_logo", canvas);
}

// Letterbox bars: quiet night pattern with a gold seam on the side that meets the stage.
void addFrameBars(Catalog& catalog) {
    constexpr double H = 200;
    for (const bool top : {true, false}) {
        Canvas canvas(StageWidth, H);
        cairo_t* cr = canvas.cr();
        const Box area{0, 0, StageWidth, H};
        cairo_rectangle(cr, 0, 0, StageWidth, H);
        // The bars mirror each other, with the 0x07051a end away from the stage and the palette
        // colour on the side that meets it.
        fillWith(cr, vertical(area, {{0, top ? hex(0x07051a) : palette::nightBottom.darker(0.4)},
                                     {1, top ? palette::nightTop.darker(0.3) : hex(0x07051a)}}));
        for (int i = 0; i < 40; ++i) {
            // Position salts differ between the bars, while size and alpha share 64 and 65: dot i
            // has the same look in both but a different place.
            const double x = StageWidth * scatter(i, top ? 60 : 61);
            const double y = H * scatter(i, top ? 62 : 63);
            circle(cr, x, y, 1 + 14 * scatter(i, 64));
            fillWith(cr, palette::white.withAlpha(0.03 + 0.04 * scatter(i, 65)));
        }
        // The stage lies below the top bar and above the bottom one, so the seam is at y 197 in
        // the first and 0 in the second.
        const double seam = top ? H - 3 : 0;
        cairo_rectangle(cr, 0, seam, StageWidth, 3);
        fillWith(cr, linear(0, 0, StageWidth, 0,
                            {{0, palette::goldDark.withAlpha(0)},
                             {0.5, palette::gold},
                             {1, palette::goldDark.withAlpha(0)}}));
        catalog.add(top ? "frame_bar_top" : "frame_bar_bottom", canvas);
    }
}

} // namespace

// Mockups.cpp looks some of these images up by name, so a rename has to be made there too. Base
// salts are 10 apart and neighbours share one value: 110 sets star brightness on the menu and
// bubble x on the help page.
void addPages(Catalog& catalog) {
    addBackground(catalog, "bg_menu", 100, menuDecor);
    addBackground(catalog, "bg_help", 110, helpDecor);
    addBackground(catalog, "bg_high", 120, highDecor);
    addBackground(catalog, "bg_game", 130, gameDecor);
    addBackground(catalog, "bg_level_map", 140, levelMapDecor);
    addTitle(catalog);
    addFrameBars(catalog);
}

} // namespace artgen
