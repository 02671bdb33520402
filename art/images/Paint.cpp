/*
 * Holds the drawing tools for the art: colour arithmetic, repeatable scattered numbers, gradients,
 * path builders, blurred shadows and finished glossy surfaces. Path builders add a closed outline
 * to the context, and the fill and stroke helpers then paint it. Shadows and glows both go through
 * blurredMask, which draws a shape into a separate alpha mask, blurs that and paints it in one
 * colour. The glossy surfaces stack these steps from back to front, so their order decides what
 * stays visible.
 */
#include "art/images/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {

// t goes from 0 for this colour to 1 for the other, alpha included, and is not clamped: 0.2 and
// 0.6 at t 0.25 give 0.3.
Rgba Rgba::mix(const Rgba& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Rgba hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Hashes the pair, so the same index and salt give the same value on each run. Unsigned arithmetic
// keeps the overflow well defined. The low 24 bits over 2^24 give 0 up to just below 1, and
// scatter(0, 0) is exactly 0.
double scatter(int index, int salt) {
    std::uint32_t h =
        static_cast<std::uint32_t>(index) * 0x9e3779b1u ^ static_cast<std::uint32_t>(salt) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return (h & 0xffffffu) / 16777216.0;
}

void setSource(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

namespace {

Pattern withStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    }
    return Pattern(p);
}

// Three box passes approximate a Gaussian; radius is per pass, in pixels.
void boxBlurRegion(unsigned char* data, int stride, int x0, int y0, int x1, int y1, int radius) {
    if (radius < 1) {
        return;
    }
    const int w = x1 - x0;
    const int h = y1 - y0;
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    // Slides a window along a line, adding the pixel that enters and dropping the one that leaves,
    // so the work does not grow with radius. It reads from a copy because results are written in
    // place, and repeats the end pixel past either end. With radius 1, 0 0 255 0 0 becomes 0 85 85
    // 85 0.
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k) {
                line[static_cast<std::size_t>(k)] = at(i, k);
            }
            int sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                sum += line[static_cast<std::size_t>(std::clamp(k, 0, length - 1))];
            }
            const int span = 2 * radius + 1;
            for (int k = 0; k < length; ++k) {
                at(i, k) = static_cast<unsigned char>(sum / span);
                sum += line[static_cast<std::size_t>(std::min(k + radius + 1, length - 1))];
                sum -= line[static_cast<std::size_t>(std::max(k - radius, 0))];
            }
        }
    };
    auto horizontal = [&](int row, int k) -> unsigned char& { return data[(y0 + row) * stride + x0 + k]; };
    auto verticalAt = [&](int col, int k) -> unsigned char& { return data[(y0 + k) * stride + x0 + col]; };
    for (int repeat = 0; repeat < 3; ++repeat) {
        pass(h, w, horizontal);
        pass(w, h, verticalAt);
    }
}

// x1 and y1 are exclusive, so an empty region has x1 equal to x0.
struct PixelRegion {
    int x0, y0, x1, y1;
};

// Bounds of the painted pixels of an A8 mask, grown by pad and clamped to the surface.
PixelRegion paintedRegion(cairo_surface_t* mask, int pad) {
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    // Starts inside out, so the first painted pixel sets all four bounds and a blank mask still
    // has x1 <= x0.
    PixelRegion r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (data[y * stride + x] != 0) {
                r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
            }
        }
    }
    if (r.x1 <= r.x0) {
        return {0, 0, 0, 0};
    }
    return {std::max(0, r.x0 - pad), std::max(0, r.y0 - pad), std::min(width, r.x1 + pad),
            std::min(height, r.y1 + pad)};
}

// shape is called with the mask's context and has to draw on that, not on a captured cr. The
// target must be an image surface with equal x and y scales, since the x scale serves for both.
void blurredMask(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, const Rgba& colour) {
    cairo_surface_t* target = cairo_get_target(cr);
    double scale = 1, unusedY = 1;
    cairo_surface_get_device_scale(target, &scale, &unusedY);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_set_device_scale(mask, scale, scale);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // With the caller's matrix the shape lands on the same pixels as it would on cr, and dx and dy
    // count in the caller's units.
    cairo_set_matrix(m, &matrix);
    cairo_translate(m, dx, dy);
    // The shape may stroke or fill by itself; whatever path it leaves is filled.
    shape(m);
    cairo_fill(m);
    cairo_destroy(m);
    // cairo needs a flush before its pixels are touched directly and a mark_dirty after, or it may
    // work from stale data.
    cairo_surface_flush(mask);
    // Half the blur in surface pixels: blur 6 at scale 2 gives 6 per pass, and a result of 0
    // leaves the mask sharp. Three passes spread paint by 3 * radius, hence the padding below.
    const int radius = static_cast<int>(std::lround(blur * scale / 2));
    const PixelRegion region = paintedRegion(mask, radius * 3 + 2);
    boxBlurRegion(cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask), region.x0,
                  region.y0, region.x1, region.y1, radius);
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    // The mask already holds the transformed shape, so it goes on untransformed. The clip of cr
    // still applies, which recess relies on.
    cairo_identity_matrix(cr);
    setSource(cr, colour);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

} // namespace

Pattern linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

Pattern vertical(const Box& b, std::initializer_list<Stop> stops) {
    return linear(0, b.y, 0, b.bottom(), stops);
}

Pattern radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

void roundedRect(cairo_t* cr, const Box& b, double radius) {
    // Limits the radius to half the shorter side: a 40 by 10 box with radius 26 gets 5, and its
    // ends become half circles.
    const double r = std::min({radius, b.w / 2, b.h / 2});
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.right() - r, b.y + r, r, -pi / 2, 0);
    cairo_arc(cr, b.right() - r, b.bottom() - r, r, 0, pi / 2);
    cairo_arc(cr, b.x + r, b.bottom() - r, r, pi / 2, pi);
    cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The restore drops this scale but keeps the path, so a later stroke is even. Neither radius
    // may be 0, because cairo rejects such a scale and puts the context in an error state.
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and alternates between the two radii: 5 points give 10 corners 36
        // degrees apart.
        const double angle = -std::numbers::pi / 2 + turn + i * std::numbers::pi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

void softShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, const Rgba& colour) {
    blurredMask(cr, shape, blur, dx, dy, colour);
}

void glow(cairo_t* cr, const PathFn& shape, double blur, const Rgba& colour) {
    blurredMask(cr, shape, blur, 0, 0, colour);
}

void glossySphere(cairo_t* cr, double cx, double cy, double r, const Rgba& base) {
    circle(cr, cx, cy, r);
    fillWith(
        cr,
        radial(cx - 0.35 * r, cy - 0.4 * r, 0.05 * r, cx, cy, 1.05 * r,
               {{0, base.lighter(0.55)}, {0.45, base}, {0.85, base.darker(0.22)}, {1, base.darker(0.45)}}));

    // Bounce light along the lower rim keeps the ball from looking flat.
    cairo_save(cr);
    // The light's ellipse reaches 1.05 r below the centre, past the edge of the ball, so it is
    // clipped to the circle.
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    ellipse(cr, cx, cy + 0.55 * r, 0.75 * r, 0.5 * r);
    fillWith(cr, radial(cx, cy + 1.05 * r, 0.1 * r, cx, cy + 0.8 * r, 0.75 * r,
                        {{0, base.lighter(0.6).withAlpha(0.55)}, {1, base.withAlpha(0)}}));
    cairo_restore(cr);

    ellipse(cr, cx - 0.08 * r, cy - 0.48 * r, 0.62 * r, 0.36 * r);
    fillWith(cr, linear(0, cy - 0.84 * r, 0, cy - 0.12 * r,
                        {{0, palette::white.withAlpha(0.85)}, {1, palette::white.withAlpha(0.05)}}));
    ellipse(cr, cx - 0.42 * r, cy - 0.42 * r, 0.11 * r, 0.08 * r);
    setSource(cr, palette::white.withAlpha(0.9));
    cairo_fill(cr);

    // Drawn last to cover the edges of the layers below. The width stays at 1.2 up to r 24 and
    // grows with the ball after that.
    circle(cr, cx, cy, r);
    strokeWith(cr, base.darker(0.6), std::max(1.2, 0.05 * r));
}

void glassHighlight(cairo_t* cr, const Box& b, double radius, double strength) {
    cairo_save(cr);
    roundedRect(cr, b, radius);
    cairo_clip(cr);
    // Centred above the box, so just the lower curve shows; it ends at 0.6 - 0.15 = 0.45 of the
    // height, where the gradient ends too.
    ellipse(cr, b.cx(), b.y - b.h * 0.15, b.w * 0.62, b.h * 0.6);
    fillWith(cr, vertical({b.x, b.y, b.w, b.h * 0.45}, {{0, palette::white.withAlpha(strength * 2.2)},
                                                        {1, palette::white.withAlpha(strength * 0.4)}}));
    cairo_restore(cr);
}

void panel(cairo_t* cr, const Box& b, const PanelStyle& style) {
    const auto outline = [&](cairo_t* c) { roundedRect(c, b, style.radius); };
    if (style.shadowBlur > 0) {
        softShadow(cr, outline, style.shadowBlur, 0, style.shadowDrop, palette::shadow);
    }
    outline(cr);
    // Paints the whole outline in the rim colours; the body then covers all but a border of
    // style.rim.
    fillKeep(cr, vertical(b, {{0, style.rimTop},
                              {0.5, style.rimTop.mix(style.rimBottom, 0.55)},
                              {1, style.rimBottom}}));
    strokeWith(cr, palette::ink, 2);

    const Box body = b.inset(style.rim);
    // Taking the rim off the radius keeps the two outlines parallel round the corners: 22 with a
    // rim of 5 gives 17. It never goes below 2.
    const double bodyRadius = std::max(2.0, style.radius - style.rim);
    roundedRect(cr, body, bodyRadius);
    fillKeep(cr, vertical(body, {{0, style.bodyTop}, {1, style.bodyBottom}}));
    strokeWith(cr, style.rimBottom.darker(0.5).withAlpha(0.8), 1.2);
    if (style.gloss > 0) {
        glassHighlight(cr, body.inset(1.5), bodyRadius, style.gloss * 0.5);
    }
}

void recess(cairo_t* cr, const Box& b, double radius, const Rgba& fill) {
    roundedRect(cr, b, radius);
    setSource(cr, fill);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, b, radius);
    cairo_clip(cr);
    // The inner shadow is cast by a frame: the even-odd rule cuts the rounded box out of a
    // rectangle 40 larger on each side. Its blur spills inwards, the clip keeps what falls inside
    // the box, and the 2.5 drop makes the top edge deeper.
    softShadow(
        cr,
        [&](cairo_t* c) {
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(c, b.x - 40, b.y - 40, b.w + 80, b.h + 80);
            roundedRect(c, b, radius);
        },
        4, 0, 2.5, palette::shadow.withAlpha(0.8));
    cairo_restore(cr);
    roundedRect(cr, b, radius);
    strokeWith(cr, palette::white.withAlpha(0.18), 1.2);
}

void fillWith(cairo_t* cr, const Pattern& p) {
    p.apply(cr);
    cairo_fill(cr);
}

// Leaves the path in place so that a stroke can follow; fillWith and strokeWith clear it.
void fillKeep(cairo_t* cr, const Pattern& p) {
    p.apply(cr);
    cairo_fill_preserve(cr);
}

void fillWith(cairo_t* cr, const Rgba& c) {
    setSource(cr, c);
    cairo_fill(cr);
}

// The source, width, round joins and round caps stay set on cr afterwards, so code that strokes by
// itself later must set what it needs.
void strokeWith(cairo_t* cr, const Rgba& c, double width) {
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace artgen
