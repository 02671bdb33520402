/*
 * Builds vector outlines for the symbols and paints them with a shadow, a gradient and a thin
 * edge. Most shapes are made in a unit box from small helpers that each append closed sub-paths,
 * then scaled and moved to the wanted place; the question mark comes from the text code instead.
 * The path and the fill rule belong together: some symbols overlap their parts and need the
 * winding rule, others nest them and need even-odd. Painting therefore picks the rule first and
 * uses it for both shadow and face.
 */
#include "art/images/Pictograms.h"

#include "art/images/Text.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace artgen {

namespace {

constexpr double Pi = std::numbers::pi;

using Points = std::vector<std::pair<double, double>>;

// The new sub-path leaves no current point, so the first line_to acts as a move_to. Without it, a
// line would run in from the shape before.
void polygon(cairo_t* cr, const Points& points) {
    cairo_new_sub_path(cr);
    for (const auto& [x, y] : points) {
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A ring segment between two radii, from angle a0 to a1 (radians, clockwise).
void arcBand(cairo_t* cr, double r0, double r1, double a0, double a1) {
    // The outer arc runs forwards and the inner one back, with cairo joining their ends by
    // straight lines, so the band is one closed loop.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r1, a0, a1);
    cairo_arc_negative(cr, 0, 0, r0, a1, a0);
    cairo_close_path(cr);
}

// A ring segment from a0 to a1 ending in an arrowhead that points on round the circle.
void arcArrow(cairo_t* cr, double r0, double r1, double a0, double a1) {
    arcBand(cr, r0, r1, a0, a1);
    const double mid = (r0 + r1) / 2;
    // The head reaches 1.1 band widths to each side of the middle radius. For radii 0.4 and 0.68,
    // mid is 0.54, half is 0.308 and the tip lies about 0.4 past the end.
    const double half = (r1 - r0) * 1.1;
    const double ex = std::cos(a1) * mid, ey = std::sin(a1) * mid;
    const double tx = -std::sin(a1), ty = std::cos(a1);
    const double nx = std::cos(a1), ny = std::sin(a1);
    // The base starts 0.02 behind the band's end so that no seam shows. Head and band run the same
    // way round, so their overlap stays filled under the winding rule.
    polygon(cr, {{ex + nx * half - tx * 0.02, ey + ny * half - ty * 0.02},
                 {ex + tx * half * 1.3, ey + ty * half * 1.3},
                 {ex - nx * half - tx * 0.02, ey - ny * half - ty * 0.02}});
}

// The ends must differ, since the normal is divided by the length.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    const double nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    polygon(cr, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
}

// Points right. The height is measured from the axis to each side, and tipX lies inside the
// stroke: with tipX 0.45 and thickness 0.5 the outer point is at 0.65 and the notch at 0.15.
void chevron(cairo_t* cr, double tipX, double width, double height, double thickness) {
    polygon(cr, {{tipX - width, -height},
                 {tipX - width + thickness, -height},
                 {tipX + thickness * 0.4, 0},
                 {tipX - width + thickness, height},
                 {tipX - width, height},
                 {tipX - thickness * 0.6, 0}});
}

// Shapes in a unit box from -1 to 1, y downwards.
void unitPath(cairo_t* cr, Pictogram kind) {
    switch (kind) {
    case Pictogram::Play:
        polygon(cr, {{-0.5, -0.78}, {0.8, 0}, {-0.5, 0.78}});
        break;
    case Pictogram::Pause:
        roundedRect(cr, {-0.62, -0.75, 0.44, 1.5}, 0.12);
        roundedRect(cr, {0.18, -0.75, 0.44, 1.5}, 0.12);
        break;
    case Pictogram::Help:
        break; // drawn as a glyph, see pictogramPath
    case Pictogram::Trophy:
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -0.6, -0.8);
        cairo_line_to(cr, 0.6, -0.8);
        cairo_curve_to(cr, 0.6, -0.1, 0.35, 0.15, 0.12, 0.2);
        cairo_line_to(cr, 0.12, 0.5);
        cairo_line_to(cr, 0.45, 0.6);
        cairo_line_to(cr, 0.45, 0.82);
        cairo_line_to(cr, -0.45, 0.82);
        cairo_line_to(cr, -0.45, 0.6);
        cairo_line_to(cr, -0.12, 0.5);
        cairo_line_to(cr, -0.12, 0.2);
        cairo_curve_to(cr, -0.35, 0.15, -0.6, -0.1, -0.6, -0.8);
        cairo_close_path(cr);
        // Cairo transforms points as they are added and restore keeps the path, so the handle
        // stays where the shifted origin put it.
        cairo_save(cr);
        cairo_translate(cr, -0.55, -0.45);
        arcBand(cr, 0.2, 0.34, Pi / 2, 3 * Pi / 2);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 0.55, -0.45);
        arcBand(cr, 0.2, 0.34, -Pi / 2, Pi / 2);
        cairo_restore(cr);
        break;
    case Pictogram::Back:
        // This piece is the upper half of the arrowhead; the outline after it adds the bent shaft
        // and the lower half.
        polygon(cr, {{-0.85, -0.1}, {-0.2, -0.75}, {-0.2, -0.38}, {0.2, -0.38}});
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -0.2, -0.38);
        cairo_line_to(cr, 0.15, -0.38);
        cairo_curve_to(cr, 0.95, -0.38, 0.95, 0.8, 0.15, 0.8);
        cairo_line_to(cr, -0.35, 0.8);
        cairo_line_to(cr, -0.35, 0.45);
        cairo_line_to(cr, 0.15, 0.45);
        cairo_curve_to(cr, 0.5, 0.45, 0.5, -0.02, 0.15, -0.02);
        cairo_line_to(cr, -0.2, -0.02);
        cairo_line_to(cr, -0.2, 0.55);
        cairo_line_to(cr, -0.85, -0.1);
        cairo_close_path(cr);
        break;
    case Pictogram::Speaker:
    case Pictogram::SpeakerMuted:
        polygon(cr, {{-0.85, -0.3}, {-0.5, -0.3}, {-0.05, -0.75}, {-0.05, 0.75}, {-0.5, 0.3}, {-0.85, 0.3}});
        if (kind == Pictogram::Speaker) {
            cairo_save(cr);
            cairo_translate(cr, -0.05, 0);
            arcBand(cr, 0.3, 0.46, -Pi / 4, Pi / 4);
            arcBand(cr, 0.62, 0.78, -Pi / 3.4, Pi / 3.4);
            cairo_restore(cr);
        }
        break;
    case Pictogram::Podium:
        // All three steps end at y 0.8, for example -0.55 + 1.35 for the middle one.
        roundedRect(cr, {-0.85, -0.05, 0.52, 0.85}, 0.08);
        roundedRect(cr, {-0.26, -0.55, 0.52, 1.35}, 0.08);
        roundedRect(cr, {0.33, 0.2, 0.52, 0.6}, 0.08);
        starPath(cr, 0, -0.8, 0.2, 0.09, 5);
        break;
    case Pictogram::Again:
        // The sweep is 1.6 Pi, or 288 degrees, which leaves a 72 degree gap centred on the top for
        // the arrowhead.
        arcArrow(cr, 0.4, 0.68, -Pi * 0.3, Pi * 1.3);
        break;
    case Pictogram::DoubleChevron:
        chevron(cr, 0.0, 0.6, 0.72, 0.34);
        chevron(cr, 0.72, 0.6, 0.72, 0.34);
        break;
    case Pictogram::Home:
        polygon(cr, {{0, -0.85},
                     {0.9, 0},
                     {0.62, 0},
                     {0.62, 0.8},
                     {0.18, 0.8},
                     {0.18, 0.3},
                     {-0.18, 0.3},
                     {-0.18, 0.8},
                     {-0.62, 0.8},
                     {-0.62, 0},
                     {-0.9, 0}});
        break;
    case Pictogram::Cross:
        // The bars wind the same way, so the crossing stays filled; even-odd would punch a hole
        // there.
        bar(cr, -0.62, -0.62, 0.62, 0.62, 0.42);
        bar(cr, -0.62, 0.62, 0.62, -0.62, 0.42);
        break;
    case Pictogram::Check:
        polygon(cr, {{-0.85, 0.0}, {-0.55, -0.3}, {-0.25, 0.0}, {0.55, -0.8}, {0.85, -0.5}, {-0.25, 0.6}});
        break;
    case Pictogram::ChevronLeft:
        cairo_save(cr);
        cairo_scale(cr, -1, 1);
        chevron(cr, 0.45, 0.85, 0.85, 0.5);
        cairo_restore(cr);
        break;
    case Pictogram::ChevronRight:
        chevron(cr, 0.45, 0.85, 0.85, 0.5);
        break;
    case Pictogram::Lock:
        cairo_save(cr);
        cairo_translate(cr, 0, -0.2);
        arcBand(cr, 0.34, 0.54, Pi, 2 * Pi);
        cairo_restore(cr);
        // The two legs carry the shackle from its arc's ends at y -0.2 into the body, which starts
        // at -0.12.
        roundedRect(cr, {-0.54, -0.28, 0.16, 0.2}, 0.02);
        roundedRect(cr, {0.38, -0.28, 0.16, 0.2}, 0.02);
        roundedRect(cr, {-0.75, -0.12, 1.5, 1.0}, 0.18);
        break;
    case Pictogram::Star:
        starPath(cr, 0, 0.06, 0.95, 0.42, 5);
        break;
    case Pictogram::Clock:
        // Even-odd counts the nesting: the rim lies in one circle and is filled, the face in two
        // and is empty, and a point in one hand in three and is filled.
        circle(cr, 0, 0, 0.9);
        circle(cr, 0, 0, 0.72);
        roundedRect(cr, {-0.08, -0.6, 0.16, 0.68}, 0.08);
        bar(cr, 0, 0, 0.38, 0.22, 0.16);
        break;
    case Pictogram::Shuffle:
        // The second arrow is the first turned by half a circle: -0.95 Pi + Pi = 0.05 Pi.
        arcArrow(cr, 0.42, 0.66, -Pi * 0.95, -Pi * 0.22);
        arcArrow(cr, 0.42, 0.66, Pi * 0.05, Pi * 0.78);
        break;
    case Pictogram::Calendar:
        // A page with its binding rings and header, and the day's star in its open body.
        roundedRect(cr, {-0.46, -0.92, 0.18, 0.3}, 0.08);
        roundedRect(cr, {0.28, -0.92, 0.18, 0.3}, 0.08);
        roundedRect(cr, {-0.82, -0.62, 1.64, 1.46}, 0.2);
        roundedRect(cr, {-0.64, -0.24, 1.28, 0.9}, 0.08);
        starPath(cr, 0, 0.24, 0.4, 0.17, 5);
        break;
    }
}

// A new symbol with holes made by nested shapes must be listed here, or its holes fill in whenever
// the shapes wind the same way.
bool usesEvenOdd(Pictogram kind) {
    return kind == Pictogram::Clock || kind == Pictogram::Calendar;
}

} // namespace

// Sets no fill rule, so a caller that fills the path itself must choose the right one.
void pictogramPath(cairo_t* cr, Pictogram kind, double cx, double cy, double size) {
    if (kind == Pictogram::Help) {
        TextStyle s;
        s.size = size * 1.25;
        textPath(cr, "?", cx, cy, s);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Half the size maps -1..1 onto the full box: at size 40 around (100, 100), the point (0.8, 0)
    // lands on (116, 100). Size must not be zero, as cairo rejects a scale that cannot be
    // inverted.
    cairo_scale(cr, size / 2, size / 2);
    unitPath(cr, kind);
    cairo_restore(cr);
}

void drawPictogram(cairo_t* cr, Pictogram kind, double cx, double cy, double size, const Rgba& fill,
                   const Rgba& shade) {
    cairo_save(cr);
    const cairo_fill_rule_t rule = usesEvenOdd(kind) ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    softShadow(
        cr,
        [&](cairo_t* c) {
            // The rule is set on the context handed in, which need not be cr.
            cairo_set_fill_rule(c, rule);
            pictogramPath(c, kind, cx, cy, size);
        },
        size * 0.06, 0, size * 0.07, shade);
    cairo_set_fill_rule(cr, rule);
    pictogramPath(cr, kind, cx, cy, size);
    // Keeps the path, because the edge stroke below uses it again.
    fillKeep(cr,
             linear(0, cy - size / 2, 0, cy + size / 2, {{0, fill.lighter(0.3)}, {1, fill.darker(0.06)}}));
    // The edge is 3% of the size, but the 0.6 minimum takes over below size 20.
    cairo_set_line_width(cr, std::max(0.6, size * 0.03));
    setSource(cr, shade.withAlpha(0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace artgen
