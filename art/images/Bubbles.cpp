/*
 * Paints the playing faces into cells of one fixed size and hands each finished canvas to the
 * catalog. The colour number picks a base colour and a symbol from one table, and the base
 * colour's lightness then decides how the symbol is shaded. A plain face is built up as shadow,
 * glossy ball and symbol; a bomb sets that same ball, smaller, into a dark shell with a gold ring
 * and adds a fuse. Later steps paint over earlier ones, so the order of the calls matters.
 */
#include "art/images/Bubbles.h"

#include "art/images/Assets.h"
#include "art/images/Catalog.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace artgen {

namespace {

constexpr double Pi = std::numbers::pi;

enum class Symbol { Triangle, Heart, Star, Clover, Drop, Moon, Diamond, Ring, Square };

struct ColourInfo {
    std::uint32_t rgb;
    Symbol symbol;
};

// Index = colour number. Lightness (luma) climbs in clear steps across the six dealt colours
// (purple 0.18, red 0.33, green 0.45, blue 0.59, orange 0.78, yellow 0.93; the drawn balls,
// gloss and all, keep at least 0.08 apart) so that the board reads at a glance in greyscale
// too, and every colour has its own symbol for colour-blind players.
constexpr std::array<ColourInfo, 9> Colours{{
    {0xb8c0d0, Symbol::Triangle}, // 0: silver, never dealt
    {0xd41a30, Symbol::Heart},    // 1: red
    {0xfff490, Symbol::Star},     // 2: yellow
    {0x26a444, Symbol::Clover},   // 3: green
    {0x44aef2, Symbol::Drop},     // 4: sky blue
    {0x3a1690, Symbol::Moon},     // 5: purple
    {0xffc055, Symbol::Diamond},  // 6: orange
    {0xff6fb5, Symbol::Ring},     // 7: pink, never dealt
    {0x1fbfa8, Symbol::Square},   // 8: teal, never dealt
}};

// Wraps the number at 9, so a face's frame can be passed as it is: 10 gives entry 1, red. A
// negative number stays negative after the remainder, turns into a huge index and makes at()
// throw.
const ColourInfo& info(int colour) {
    return Colours.at(static_cast<std::size_t>(colour % 9));
}

// The outer circle (centre 0, radius outer) with a bite of a circle at (bx, by).
void crescent(cairo_t* cr, double outer, double bx, double by, double bite) {
    // Distance between the two centres. The circles must really cross, so d has to lie between the
    // difference and the sum of their radii; d = 0 would divide by zero below. The moon has d =
    // 0.405, between 0.2 and 1.6.
    const double d = std::hypot(bx, by);
    // a is how far along the line of centres the chord through the crossing points lies, and h is
    // half that chord. For the moon a = 0.6 and h = 0.67, so alpha is about 48 degrees.
    const double a = (outer * outer - bite * bite + d * d) / (2 * d);
    const double alpha = std::acos(a / outer);
    const double theta = std::atan2(by, bx);
    const double h = std::sqrt(outer * outer - a * a);
    const double ux = bx / d, uy = by / d;
    const auto angleFromBite = [&](double sign) {
        const double px = a * ux - sign * h * uy, py = a * uy + sign * h * ux;
        return std::atan2(py - by, px - bx);
    };
    cairo_new_sub_path(cr);
    // cairo_arc raises an end angle that is below the start by full turns, so this runs the long
    // way round and ends at theta - alpha, just where the reversed bite arc begins.
    cairo_arc(cr, 0, 0, outer, theta + alpha, theta - alpha);
    cairo_arc_negative(cr, bx, by, bite, angleFromBite(-1), angleFromBite(1));
    cairo_close_path(cr);
}

// Symbols in a unit box from -1 to 1.
void symbolPath(cairo_t* cr, Symbol symbol) {
    switch (symbol) {
    case Symbol::Triangle:
        cairo_move_to(cr, 0, -0.85);
        cairo_line_to(cr, 0.85, 0.7);
        cairo_line_to(cr, -0.85, 0.7);
        cairo_close_path(cr);
        break;
    case Symbol::Heart:
        cairo_move_to(cr, 0, 0.9);
        cairo_curve_to(cr, -0.3, 0.6, -1.0, 0.15, -0.95, -0.3);
        cairo_curve_to(cr, -0.9, -0.85, -0.2, -1.0, 0, -0.45);
        cairo_curve_to(cr, 0.2, -1.0, 0.9, -0.85, 0.95, -0.3);
        cairo_curve_to(cr, 1.0, 0.15, 0.3, 0.6, 0, 0.9);
        cairo_close_path(cr);
        break;
    case Symbol::Star:
        starPath(cr, 0, 0.08, 1.0, 0.45, 5);
        break;
    case Symbol::Clover:
        circle(cr, 0, -0.45, 0.42);
        circle(cr, -0.45, 0.05, 0.42);
        circle(cr, 0.45, 0.05, 0.42);
        circle(cr, 0, 0, 0.3);
        cairo_move_to(cr, -0.1, 0.2);
        cairo_line_to(cr, 0.1, 0.2);
        cairo_line_to(cr, 0.22, 0.95);
        cairo_line_to(cr, 0.02, 0.95);
        cairo_close_path(cr);
        break;
    case Symbol::Drop:
        cairo_move_to(cr, 0, -0.98);
        cairo_curve_to(cr, 0.3, -0.5, 0.75, -0.05, 0.75, 0.3);
        cairo_arc(cr, 0, 0.3, 0.75, 0, Pi);
        cairo_curve_to(cr, -0.75, -0.05, -0.3, -0.5, 0, -0.98);
        cairo_close_path(cr);
        break;
    case Symbol::Moon:
        crescent(cr, 0.9, 0.38, -0.14, 0.7);
        break;
    case Symbol::Diamond:
        cairo_move_to(cr, 0, -0.95);
        cairo_line_to(cr, 0.72, 0);
        cairo_line_to(cr, 0, 0.95);
        cairo_line_to(cr, -0.72, 0);
        cairo_close_path(cr);
        break;
    case Symbol::Ring:
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 0.85, 0, 2 * Pi);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // Runs the other way round, so that cairo's default winding rule leaves the middle
        // unfilled; two circles in the same direction would fill into a disc.
        cairo_arc_negative(cr, 0, 0, 0.45, 2 * Pi, 0);
        cairo_close_path(cr);
        break;
    case Symbol::Square:
        roundedRect(cr, {-0.72, -0.72, 1.44, 1.44}, 0.25);
        break;
    }
}

// Only builds the path. Cairo keeps the path outside the state that save and restore handle, so it
// survives the restore at its place and size, and the caller fills it under its own
// transformation.
void placedSymbol(cairo_t* cr, Symbol symbol, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    symbolPath(cr, symbol);
    cairo_restore(cr);
}

// Light balls get an engraved dark symbol, dark balls an embossed light one: the symbol always
// contrasts with its ball, in colour and in greyscale.
void drawSymbol(cairo_t* cr, int colour, double cx, double cy, double size) {
    const Rgba base = bubbleColour(colour);
    // The limit falls between green (0.45) and sky blue (0.59), so of the dealt colours blue,
    // orange and yellow get the dark symbol.
    const bool lightBall = base.luma() > 0.55;
    const Rgba fill = lightBall ? base.darker(0.6) : base.mix(palette::white, 0.9);
    const Rgba edge = lightBall ? palette::white.withAlpha(0.55) : base.darker(0.55).withAlpha(0.8);
    const Symbol symbol = info(colour).symbol;
    softShadow(
        cr, [&](cairo_t* c) { placedSymbol(c, symbol, cx, cy, size); }, size * 0.08, 0,
        lightBall ? -size * 0.06 : size * 0.08, edge);
    placedSymbol(cr, symbol, cx, cy, size);
    fillWith(cr, fill);
}

void faceShadow(cairo_t* cr, double cx, double cy, double r) {
    softShadow(
        cr, [&](cairo_t* c) { ellipse(c, cx, cy + r * 0.12, r * 0.96, r * 0.96); }, r * 0.16, 0, r * 0.1,
        palette::shadow.withAlpha(0.5));
}

void fuseAndSpark(cairo_t* cr, double cx, double cy, double r) {
    // About 61 degrees up to the right: y grows downwards, so negative angles point up.
    const double angle = -Pi * 0.34;
    const double capX = cx + std::cos(angle) * r * 0.92;
    const double capY = cy + std::sin(angle) * r * 0.92;
    const double sparkX = capX + r * 0.24;
    const double sparkY = capY - r * 0.36;

    cairo_move_to(cr, capX, capY);
    cairo_curve_to(cr, capX + r * 0.05, capY - r * 0.3, sparkX - r * 0.2, sparkY + r * 0.1, sparkX, sparkY);
    strokeWith(cr, hex(0x5a3a1a), r * 0.09);

    cairo_save(cr);
    cairo_translate(cr, capX, capY);
    // Turns the cap so that its own upward direction points away from the ball's centre.
    cairo_rotate(cr, angle + Pi / 2);
    const Box cap{-r * 0.2, -r * 0.14, r * 0.4, r * 0.26};
    roundedRect(cr, cap, r * 0.06);
    fillKeep(cr, linear(cap.x, 0, cap.right(), 0,
                        {{0, palette::goldDark}, {0.4, palette::goldLight}, {1, palette::goldDark}}));
    strokeWith(cr, palette::ink, 1);
    cairo_restore(cr);

    glow(
        cr, [&](cairo_t* c) { circle(c, sparkX, sparkY, r * 0.2); }, r * 0.2, hex(0xffd24a, 0.9));
    starPath(cr, sparkX, sparkY, r * 0.26, r * 0.08, 8, Pi / 8);
    fillWith(cr, radial(sparkX, sparkY, 0, sparkX, sparkY, r * 0.26,
                        {{0, palette::white}, {0.5, hex(0xfff3a0)}, {1, hex(0xff9a1f)}}));
}

} // namespace

Rgba bubbleColour(int colour) {
    return hex(info(colour).rgb);
}

void drawBubble(cairo_t* cr, double cx, double cy, double r, int colour) {
    glossySphere(cr, cx, cy, r, bubbleColour(colour));
    drawSymbol(cr, colour, cx, cy + r * 0.06, r * 0.42);
}

void drawBomb(cairo_t* cr, double cx, double cy, double r, int colour) {
    glossySphere(cr, cx, cy, r, hex(0x2b2545));
    const double core = r * 0.64;
    // With r = 28 the gold disc has radius 20.7 and the core painted over it 17.9, which leaves a
    // ring 2.8 wide.
    circle(cr, cx, cy + r * 0.04, core + r * 0.1);
    fillKeep(cr, linear(0, cy - core, 0, cy + core,
                        {{0, palette::goldLight}, {0.5, palette::gold}, {1, palette::goldDark}}));
    strokeWith(cr, palette::ink, 1.2);
    drawBubble(cr, cx, cy + r * 0.04, core, colour);
    fuseAndSpark(cr, cx, cy, r);
}

void addBubbles(Catalog& catalog) {
    for (int frame = 1; frame <= FaceCount; ++frame) {
        Canvas canvas(CellWidth, CellHeight);
        cairo_t* cr = canvas.cr();
        // Frames 1 to 8 show their own colour, 9 shows silver (0), and the bombs 10 to 15 carry
        // the dealt colours 1 to 6.
        const int colour = frame % 9;
        const bool bomb = frame > 9;
        const double cx = CellWidth / 2;
        const double cy = CellHeight / 2;
        const double r = bomb ? 28 : 30;
        // The spark reaches above the shell, so a bomb is smaller and sits lower: its star ends
        // about 4 below the cell's top, where radius 30 at the cell's centre would put it about 2
        // above.
        const double bodyY = bomb ? cy + 3 : cy;
        faceShadow(cr, cx, bodyY, r);
        if (bomb) {
            drawBomb(cr, cx, bodyY, r, colour);
        } else {
            drawBubble(cr, cx, bodyY, r, colour);
        }
        catalog.add("bubble_" + std::to_string(frame), canvas);
    }
}

} // namespace artgen
