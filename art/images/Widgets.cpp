/*
 * Paints the interface pieces from back to front: glow and shadow, then filled shapes with their
 * outlines, then highlights. An outline is usually a small callable that lays down a path, because
 * the glow, the shadow and the visible fill each need the same shape. roundButton builds on
 * candyButton, and buttonSheet runs one face callback once per state to make a strip of frames. No
 * state is kept here between calls; what a call leaves behind is on the cairo context it was
 * given.
 */
#include "art/images/Widgets.h"

#include "art/images/Text.h"

#include <algorithm>

namespace artgen {

// A pressed face moves down by 2 while its shadow shrinks, so the button seems to sink towards the
// page. The gold shape is painted at full size and the coloured body over it, inset, which leaves
// the gold showing as a rim.
void candyButton(cairo_t* cr, const Box& b, double radius, const Rgba& colour, ButtonState state) {
    const bool down = state == ButtonState::Down;
    const Box face = down ? b.moved(0, 2) : b;
    const Rgba body =
        state == ButtonState::Over ? colour.lighter(0.14) : (down ? colour.darker(0.14) : colour);
    const auto outline = [&](cairo_t* c) { roundedRect(c, face, radius); };

    if (state == ButtonState::Over) {
        glow(cr, outline, 6, palette::goldLight.withAlpha(0.75));
    }
    softShadow(cr, outline, down ? 2 : 3.5, 0, down ? 1 : 3.5, palette::shadow);
    // The path is laid again for the visible face, and fillKeep leaves it in place for the stroke
    // that follows.
    outline(cr);
    fillKeep(cr, vertical(face, {{0, palette::goldLight}, {0.55, palette::gold}, {1, palette::goldDark}}));
    strokeWith(cr, palette::ink, 1.8);

    // The rim is 7% of the height, held between 2 and 4. A face 27 high gives 1.89, raised to 2,
    // so a radius of 13.5 leaves an inner radius of 11.5.
    const double rim = std::clamp(b.h * 0.07, 2.0, 4.0);
    const Box inner = face.inset(rim);
    // The floor of 1 keeps the radius positive when the rim is as wide as the corner or wider.
    const double innerRadius = std::max(1.0, radius - rim);
    roundedRect(cr, inner, innerRadius);
    fillKeep(cr, vertical(inner, {{0, body.lighter(0.3)}, {0.5, body}, {1, body.darker(0.28)}}));
    strokeWith(cr, body.darker(0.45).withAlpha(0.7), 1);
    glassHighlight(cr, inner.inset(1), innerRadius, down ? 0.12 : 0.2);
}

void roundButton(cairo_t* cr, const Box& frame, const Rgba& colour, Pictogram symbol, ButtonState state) {
    // A 60 by 60 frame gives a disc of 52 starting at y 3, so 3 units stay free above and 5 below,
    // where the shadow falls and the pressed face moves.
    const double d = std::min(frame.w, frame.h) - 8;
    const Box disc{frame.cx() - d / 2, frame.cy() - d / 2 - 1, d, d};
    candyButton(cr, disc, d / 2, colour, state);
    // Must match the distance candyButton moves a pressed face, or the symbol would drift off the
    // disc's centre.
    const double lift = state == ButtonState::Down ? 2 : 0;
    drawPictogram(cr, symbol, disc.cx(), disc.cy() + lift, d * 0.44, palette::white,
                  colour.darker(0.6).withAlpha(0.7));
}

Canvas buttonSheet(double width, double height, const std::function<void(cairo_t*, ButtonState)>& face) {
    // The frame number is cast straight to ButtonState, so the order of the enum is the order of
    // the frames, and ButtonFrames must equal its number of values.
    return sheet(width, height, {ButtonFrames, 1},
                 [&](cairo_t* cr, int frame) { face(cr, static_cast<ButtonState>(frame)); });
}

void ribbon(cairo_t* cr, const Box& b, const Rgba& colour, std::string_view title) {
    // All proportions follow the height. At 58 high the tail measure is 31.9, the band is 47.56
    // high and starts 22.33 in from each end.
    const double tail = b.h * 0.55;
    const double fold = b.h * 0.22;
    const Box band{b.x + tail * 0.7, b.y, b.w - tail * 1.4, b.h * 0.82};
    // side is -1 for the left tail and 1 for the right, so subtracting side times a distance
    // always moves inwards. The inner edge lies half a tail inside the band, which is painted
    // later and hides the join.
    const auto tailShape = [&](cairo_t* c, double side) {
        const double outer = side < 0 ? b.x : b.right();
        const double inner = side < 0 ? band.x + tail * 0.5 : band.right() - tail * 0.5;
        cairo_move_to(c, inner, b.y + fold);
        cairo_line_to(c, outer, b.y + fold);
        cairo_line_to(c, outer - side * tail * 0.45, b.y + fold + band.h * 0.5);
        cairo_line_to(c, outer, b.bottom());
        cairo_line_to(c, inner, b.bottom());
        cairo_close_path(c);
    };
    for (double side : {-1.0, 1.0}) {
        softShadow(
            cr, [&](cairo_t* c) { tailShape(c, side); }, 3, 0, 3, palette::shadow);
        tailShape(cr, side);
        fillKeep(cr, vertical(b, {{0, colour.darker(0.2)}, {1, colour.darker(0.45)}}));
        strokeWith(cr, palette::ink, 1.6);
        // The fold where the band turns under.
        const double edge = side < 0 ? band.x : band.right();
        // This dark triangle joins the band's lower corner to the tail's bottom edge. Its top
        // reaches 2 units above the band's bottom, so the band covers that edge and no gap shows.
        cairo_move_to(cr, edge, band.bottom());
        cairo_line_to(cr, edge - side * tail * 0.5, b.bottom());
        cairo_line_to(cr, edge - side * tail * 0.5, band.bottom() - 2);
        cairo_close_path(cr);
        fillWith(cr, colour.darker(0.65));
    }
    const auto bandShape = [&](cairo_t* c) { roundedRect(c, band, band.h * 0.22); };
    softShadow(cr, bandShape, 4, 0, 3, palette::shadow);
    bandShape(cr);
    fillKeep(cr, vertical(band, {{0, colour.lighter(0.3)}, {0.5, colour}, {1, colour.darker(0.25)}}));
    strokeWith(cr, palette::ink, 1.8);
    glassHighlight(cr, band.inset(2), band.h * 0.2, 0.16);
    if (!title.empty()) {
        // The width allowed for the title is the band less 0.6 of its height, which keeps the
        // letters clear of the rounded ends.
        const TextStyle style = fitted(cr, title, titleStyle(band.h * 0.56), band.w - band.h * 0.6);
        drawText(cr, title, band.cx(), band.cy(), style);
    }
}

void glossyStar(cairo_t* cr, double cx, double cy, double r, bool earned) {
    const auto shape = [&](cairo_t* c) { starPath(c, cx, cy, r, r * 0.5, 5); };
    if (earned) {
        glow(cr, shape, r * 0.35, palette::gold.withAlpha(0.55));
        softShadow(cr, shape, r * 0.12, 0, r * 0.1, palette::shadow);
        shape(cr);
        // The gradient's inner circle sits up and to the left of the centre, so the star looks lit
        // from that side.
        fillKeep(
            cr,
            radial(cx - r * 0.25, cy - r * 0.35, 0, cx, cy, r * 1.1,
                   {{0, palette::goldLight.lighter(0.5)}, {0.45, palette::gold}, {1, palette::goldDark}}));
        // Round joins stop the stroke from growing long spikes at the sharp points.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokeWith(cr, palette::ink, std::max(1.2, r * 0.09));
        starPath(cr, cx, cy - r * 0.12, r * 0.55, r * 0.26, 5);
        fillWith(cr, palette::white.withAlpha(0.3));
    } else {
        // An unearned star gets no glow or shadow, and its fill runs from dark at the top to
        // lighter below, so it reads as a hollow.
        shape(cr);
        fillKeep(cr, vertical({cx - r, cy - r, 2 * r, 2 * r}, {{0, hex(0x120c30)}, {1, hex(0x2c2462)}}));
        strokeWith(cr, hex(0x6a5fb0), std::max(1.2, r * 0.09));
    }
}

void starDust(cairo_t* cr, const Box& body, int salt) {
    // The clip keeps stars near the edge inside the rounded body; the restore at the end lifts it
    // for whatever is drawn next.
    cairo_save(cr);
    roundedRect(cr, body, 18);
    cairo_clip(cr);
    for (int i = 0; i < 26; ++i) {
        // Four salts are used, from salt to salt + 3, for position, size and opacity. Callers that
        // want unrelated patterns should keep their salts at least 4 apart.
        const double x = body.x + body.w * scatter(i, salt);
        const double y = body.y + body.h * scatter(i, salt + 1);
        const double r = 1 + 2.2 * scatter(i, salt + 2);
        starPath(cr, x, y, r * 1.8, r * 0.5, 4);
        fillWith(cr, palette::white.withAlpha(0.05 + 0.1 * scatter(i, salt + 3)));
    }
    cairo_restore(cr);
}

} // namespace artgen
