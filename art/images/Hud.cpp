// Game-page pieces: tip banner, progress bar, mission banner, number plates, sound icons.
#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Widgets.h"

#include <numbers>

namespace artgen {

namespace {

constexpr double TipCap = 25;    // width of each cap at scale 1
constexpr double TipMiddle = 10; // width of the stretchable middle at scale 1
constexpr double TipHeight = 50;
constexpr double BarWidth = 244; // the progress mask's full width
constexpr double BarHeight = 35;

// The whole banner as one capsule; each piece is a window onto it, so the pieces meet without seams.
void tipCapsule(cairo_t* cr) {
    // The capsule is 60 wide and its band runs from 3 to 57 with a corner radius of 21. The curves
    // therefore end at 24 and 36, so the caps hold nearly the whole bend. The gradients run
    // vertically, which keeps the shading even along the middle piece.
    const double total = 2 * TipCap + TipMiddle;
    const Box band{3, 4, total - 6, TipHeight - 8};
    roundedRect(cr, band, band.h / 2);
    // Keeps the path, so the gold stroke below follows the same outline.
    fillKeep(cr, vertical(band, {{0, palette::panelTop.lighter(0.1)}, {1, palette::panelBottom}}));
    setSource(cr, palette::gold);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    const Box sheen{band.x + 2, band.y + 3, band.w - 4, band.h * 0.4};
    roundedRect(cr, sheen, sheen.h / 2);
    fillWith(cr, vertical(sheen, {{0, palette::white.withAlpha(0.22)}, {1, palette::white.withAlpha(0.02)}}));
}

void addTipPieces(Catalog& catalog) {
    const struct {
        const char* name;
        double offset;
        double width;
    } pieces[] = {{"tip_left", 0, TipCap},
                  {"tip_center", TipCap, TipMiddle},
                  {"tip_right", TipCap + TipMiddle, TipCap}};
    for (const auto& piece : pieces) {
        Canvas canvas(piece.width, TipHeight);
        // Shifts the capsule left so that the piece's own part falls on its canvas. The offsets 0,
        // 25 and 35 follow on from the widths, so changing a width means moving the pieces after
        // it.
        cairo_translate(canvas.cr(), -piece.offset, 0);
        tipCapsule(canvas.cr());
        catalog.add(piece.name, canvas);
    }
}

void addProgress(Catalog& catalog) {
    Canvas bar(BarWidth, BarHeight);
    cairo_t* cr = bar.cr();
    const Box fill{0, 0, BarWidth, BarHeight};
    roundedRect(cr, fill, BarHeight / 2);
    fillKeep(cr, linear(0, 0, BarWidth, 0, {{0, hex(0x2fd17a)}, {0.6, hex(0xb6ef3a)}, {1, palette::gold}}));
    cairo_save(cr);
    // Takes the capsule path left by fillKeep as the clip, so the stripes stop at the rounded
    // ends.
    cairo_clip(cr);
    // Stripes are 10 wide, repeat every 22 and lean 21 to the right at the top. Starting at -35
    // makes up for the lean, so the upper left corner is striped too.
    for (double x = -BarHeight; x < BarWidth + BarHeight; x += 22) {
        cairo_move_to(cr, x, BarHeight);
        cairo_line_to(cr, x + 10, BarHeight);
        cairo_line_to(cr, x + 10 + BarHeight * 0.6, 0);
        cairo_line_to(cr, x + BarHeight * 0.6, 0);
        cairo_close_path(cr);
    }
    fillWith(cr, palette::white.withAlpha(0.16));
    cairo_restore(cr);
    glassHighlight(cr, fill.inset(2), BarHeight / 2, 0.22);
    // The 0.8 inset exceeds half the 1.4 line width, so the outline is not cut at the canvas edge.
    roundedRect(cr, fill.inset(0.8), BarHeight / 2);
    strokeWith(cr, hex(0x0e6b3a, 0.7), 1.4);
    catalog.add("progress_bar", bar);

    Canvas frame(272, 66);
    const Box rim{4, 7, 264, 52};
    panel(frame.cr(), rim, PanelStyle{.radius = 26, .rim = 4, .shadowBlur = 4, .shadowDrop = 3, .gloss = 0});
    // The hollow is 248 x 39, which leaves 2 pixels on each side of the 244 x 35 bar when that is
    // centred in it.
    recess(frame.cr(), {rim.cx() - 124, rim.cy() - 19.5, 248, 39}, 19.5, hex(0x0d0928));
    catalog.add("progress_frame", frame);
}

void addBanners(Catalog& catalog) {
    Canvas mission(184, 50);
    ribbon(mission.cr(), {2, 3, 180, 44}, role::warm, "");
    catalog.add("mission_banner", mission);

    Canvas plate(160, 56);
    const Box rim{5, 4, 150, 46};
    panel(plate.cr(), rim,
          PanelStyle{.radius = 16, .rim = 3.5, .shadowBlur = 4, .shadowDrop = 3, .gloss = 0});
    // A radius of 11 is the rim's 16 less the inset of 5, so the two outlines keep the same corner
    // centres.
    recess(plate.cr(), rim.inset(5), 11, hex(0x0d0928));
    catalog.add("hud_plate", plate);
}

void speaker(cairo_t* cr, double size, bool on) {
    const Rgba fill = on ? palette::white : hex(0x9a96c0);
    drawPictogram(cr, on ? Pictogram::Speaker : Pictogram::SpeakerMuted, size / 2, size / 2, size * 0.7, fill,
                  palette::ink);
}

void addSoundIcons(Catalog& catalog) {
    constexpr double Size = 56;
    catalog.add("sound_icon",
                sheet(Size, Size, {2, 1}, [&](cairo_t* cr, int frame) { speaker(cr, Size, frame == 0); }));

    Canvas mark(Size, Size);
    cairo_t* cr = mark.cr();
    const double c = Size / 2;
    const PathFn parts[] = {
        [&](cairo_t* p) {
            // Both circles share one path, and the even-odd rule leaves the inner one empty,
            // giving a ring from 16.5 to 22. The fill rule stays set on the context, so each part
            // sets its own.
            cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD);
            circle(p, c, c, 22);
            circle(p, c, c, 16.5);
        },
        [&](cairo_t* p) {
            cairo_set_fill_rule(p, CAIRO_FILL_RULE_WINDING);
            // The restore undoes the rotation, but a path is not part of cairo's saved state, so
            // the slanted bar remains to be filled. It reaches 17 from the centre, just past the
            // ring's inner edge.
            cairo_save(p);
            cairo_translate(p, c, c);
            cairo_rotate(p, std::numbers::pi / 4);
            cairo_rectangle(p, -17, -3, 34, 6);
            cairo_restore(p);
        },
    };
    // The shadows of both parts come first, so that the bar casts none over the finished ring.
    for (const PathFn& part : parts) {
        softShadow(cr, part, 2, 0, 2, palette::shadow);
    }
    for (const PathFn& part : parts) {
        part(cr);
        // The gradient box spans the ring's height, 6 to 50, for both parts, so their reds match
        // where they meet.
        fillKeep(cr, vertical({0, 6, Size, 44}, {{0, hex(0xff6a6a)}, {1, hex(0xc8142a)}}));
        strokeWith(cr, palette::white, 1.4);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    catalog.add("sound_off_mark", mark);
}

} // namespace

void addHud(Catalog& catalog) {
    addTipPieces(catalog);
    addProgress(catalog);
    addBanners(catalog);
    addSoundIcons(catalog);
}

} // namespace artgen
