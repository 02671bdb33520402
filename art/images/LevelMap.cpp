// Level-map pieces: stars, locks, thumbs, path markers and the you-are-here icon.
#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Widgets.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr double Pi = std::numbers::pi;

void padlock(cairo_t* cr, double cx, double cy, double size) {
    const auto shape = [&](cairo_t* c) { pictogramPath(c, Pictogram::Lock, cx, cy, size); };
    softShadow(cr, shape, size * 0.05, 0, size * 0.05, palette::shadow);
    shape(cr);
    fillKeep(cr, linear(0, cy - size / 2, 0, cy + size / 2,
                        {{0, palette::goldLight}, {0.55, palette::gold}, {1, palette::goldDark}}));
    // The floor keeps the outline visible on small locks: size 88 gives 2.2, while size 32 would
    // give 0.8 and gets 1.2.
    strokeWith(cr, palette::ink, std::max(1.2, size * 0.025));
    const double hole = size * 0.09;
    circle(cr, cx, cy + size * 0.12, hole);
    // The keyhole's slot begins inside the circle and narrows downwards, so the two read as one
    // shape. At size 88 the circle ends 18.5 below cy, while the slot runs from 12.3 to 26.4.
    cairo_move_to(cr, cx - hole * 0.5, cy + size * 0.14);
    cairo_line_to(cr, cx + hole * 0.5, cy + size * 0.14);
    cairo_line_to(cr, cx + hole * 0.3, cy + size * 0.3);
    cairo_line_to(cr, cx - hole * 0.3, cy + size * 0.3);
    cairo_close_path(cr);
    fillWith(cr, palette::ink);
    glassHighlight(cr, {cx - size * 0.36, cy - size * 0.05, size * 0.72, size * 0.48}, size * 0.08, 0.18);
}

void thumbFace(cairo_t* cr, double size, bool unlocked) {
    // Leaves 3 above the face and 7 below it, room for the shadow that drops downwards. Both
    // states share this box and the corner radius, so they have the same outline.
    const Box face{4, 3, size - 8, size - 10};
    if (unlocked) {
        candyButton(cr, face, face.w * 0.3, role::navigate, ButtonState::Up);
    } else {
        panel(cr, face,
              PanelStyle{.rimTop = hex(0x8a86b0),
                         .rimBottom = hex(0x4a466e),
                         .bodyTop = hex(0x3a3560),
                         .bodyBottom = hex(0x25213f),
                         .radius = face.w * 0.3,
                         .rim = 4,
                         .shadowBlur = 3,
                         .shadowDrop = 3,
                         .gloss = 0.08});
    }
}

void pathDot(cairo_t* cr, double size, bool unlocked) {
    const double c = size / 2;
    // For the 24 pixel marker the radius is 8.16, which leaves almost 4 pixels around the dot for
    // the shadow.
    const double r = size * 0.34;
    softShadow(
        cr, [&](cairo_t* p) { circle(p, c, c, r); }, 1.5, 0, 1.5, palette::shadow);
    glossySphere(cr, c, c, r, unlocked ? palette::gold : hex(0x4a466e));
}

void youAreHere(Catalog& catalog) {
    constexpr double W = 56, H = 70;
    Canvas pin(W, H);
    cairo_t* cr = pin.cr();
    const double cx = W / 2, cy = 26, r = 22;
    const auto shape = [&](cairo_t* c) {
        // Starts afresh so that the arc is not joined by a line to an earlier point.
        cairo_new_sub_path(c);
        // With y pointing down, this sweep goes from lower left over the top to lower right,
        // leaving a gap of 72 degrees at the bottom. The line to the tip at y = 65 and the closing
        // line form the point of the pin.
        cairo_arc(c, cx, cy, r, Pi * 0.8, Pi * 2.2);
        cairo_line_to(c, cx, H - 5);
        cairo_close_path(c);
    };
    softShadow(cr, shape, 3, 0, 3, palette::shadow);
    shape(cr);
    fillKeep(cr, radial(cx - 8, cy - 10, 2, cx, cy, r * 1.6,
                        {{0, hex(0xff9ccc)}, {0.5, role::reward}, {1, role::reward.darker(0.4)}}));
    strokeWith(cr, palette::ink, 1.8);
    circle(cr, cx, cy, r * 0.62);
    fillKeep(cr, vertical({cx - r, cy - r, 2 * r, 2 * r}, {{0, palette::white}, {1, palette::cream}}));
    strokeWith(cr, role::reward.darker(0.5), 1.2);
    glossyStar(cr, cx, cy + 1, r * 0.48, true);
    catalog.add("you_are_here", pin, {0.5, 1.0});

    constexpr double G = 150;
    Canvas light(G, G);
    cairo_t* g = light.cr();
    const double c = G / 2;
    circle(g, c, c, c);
    // The outermost stop is fully transparent, so the glow fades out before the canvas edge and
    // shows no square border.
    fillWith(g, radial(c, c, 0, c, c, c,
                       {{0, palette::goldLight.withAlpha(0.8)},
                        {0.35, palette::gold.withAlpha(0.3)},
                        {1, palette::gold.withAlpha(0)}}));
    // Twelve wedges, 30 degrees apart and about 10 degrees wide, gather in one path and are filled
    // by a single gradient. The move to the centre makes each one a separate wedge, since the arc
    // adds a line from there to its own start.
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * Pi * i / 12;
        cairo_move_to(g, c, c);
        cairo_arc(g, c, c, c, a - 0.09, a + 0.09);
        cairo_close_path(g);
    }
    fillWith(g, radial(c, c, 10, c, c, c,
                       {{0, palette::goldLight.withAlpha(0.55)}, {1, palette::gold.withAlpha(0)}}));
    catalog.add("you_are_here_glow", light);
}

} // namespace

void addLevelMap(Catalog& catalog) {
    constexpr double StarSize = 40;
    catalog.add("star", sheet(StarSize, StarSize, {2, 1}, [&](cairo_t* cr, int frame) {
                    // Frame 0 uses the same flag as the star in the pin, and frame 1 the opposite
                    // one. The centre sits one pixel low.
                    glossyStar(cr, StarSize / 2, StarSize / 2 + 1, StarSize * 0.4, frame == 0);
                }));

    Canvas bigLock(96, 112);
    // The size is the height of the pictogram's colour gradient, centred at y = 58, so it spans 14
    // to 102 of the 112 pixels.
    padlock(bigLock.cr(), 48, 58, 88);
    catalog.add("lock", bigLock);
    Canvas smallLock(36, 42);
    padlock(smallLock.cr(), 18, 22, 32);
    catalog.add("thumb_lock", smallLock);

    constexpr double Thumb = 88;
    // Both states are drawn on canvases of one size, so swapping one for the other does not shift
    // the thumb.
    for (const bool unlocked : {true, false}) {
        Canvas canvas(Thumb, Thumb);
        thumbFace(canvas.cr(), Thumb, unlocked);
        catalog.add(unlocked ? "level_thumb" : "level_thumb_locked", canvas);
    }
    Canvas scoreBg(84, 26);
    // The radius is half of the height of 22, which makes the ends fully round.
    recess(scoreBg.cr(), {2, 2, 80, 22}, 11, hex(0x0d0928, 0.85));
    catalog.add("thumb_score_bg", scoreBg);

    constexpr double Dot = 24;
    for (const bool unlocked : {true, false}) {
        Canvas canvas(Dot, Dot);
        pathDot(canvas.cr(), Dot, unlocked);
        catalog.add(unlocked ? "path_marker" : "path_marker_locked", canvas);
    }
    youAreHere(catalog);
}

} // namespace artgen
