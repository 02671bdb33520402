/*
 * Measures, places and paints text with cairo, using FreeType faces loaded on first use. measure
 * and textPath both set the font through useFont inside a save and restore, so they agree on sizes
 * and leave the caller's font alone. drawText places everything through textPath and paints from
 * back to front: shadow, outline, fill. fitted repeats measure on a shrinking style until the text
 * is narrow enough or its size reaches the floor.
 */
#include "art/images/Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

const char* fontPath(Face face) {
    switch (face) {
    case Face::Bold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::Book:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::CondensedBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    }
    return "";
}

// Faces are loaded once and live for the whole run; cairo keeps its own references to them.
cairo_font_face_t* fontFace(Face face) {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            throw std::runtime_error("FreeType failed to initialise");
        }
        return lib;
    }();
    static std::array<cairo_font_face_t*, 3> faces{};
    // The enum value is the index, so a new Face needs a larger array as well as a path; at()
    // throws if it is out of range. A failed load leaves the slot null, and the next call tries
    // again.
    auto& slot = faces.at(static_cast<std::size_t>(face));
    if (slot == nullptr) {
        FT_Face ftFace = nullptr;
        if (FT_New_Face(library, fontPath(face), 0, &ftFace) != 0) {
            throw std::runtime_error(std::string("cannot open font ") + fontPath(face));
        }
        slot = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }
    return slot;
}

void useFont(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, fontFace(style.face));
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, outlines and metrics are not snapped to pixels, so widths follow the size
    // smoothly when fitted shrinks it.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

TextStyle titleStyle(double size) {
    TextStyle s;
    s.size = size;
    s.fillTop = palette::goldLight;
    s.fillBottom = palette::gold.mix(palette::goldDark, 0.35);
    s.outline = palette::ink;
    s.outlineWidth = size * 0.09 + 1;
    s.shadowDrop = size * 0.08;
    s.shadowBlur = size * 0.08;
    return s;
}

TextStyle captionStyle(double size) {
    TextStyle s;
    s.size = size;
    s.outlineWidth = size * 0.08 + 0.8;
    s.shadowDrop = size * 0.07;
    s.shadowBlur = size * 0.06;
    return s;
}

TextMetrics measure(cairo_t* cr, std::string_view text, const TextStyle& style) {
    cairo_save(cr);
    useFont(cr, style);
    // cairo needs a terminated string, which a string_view does not promise.
    const std::string owned(text);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, owned.c_str(), &ext);
    cairo_text_extents_t cap;
    // The capital height comes from "H" and not from the text, so captions with and without
    // descenders sit on the same line.
    cairo_text_extents(cr, "H", &cap);
    cairo_restore(cr);
    return {ext.x_advance + 2 * style.outlineWidth, -cap.y_bearing, ext.x_bearing, ext.width};
}

TextStyle fitted(cairo_t* cr, std::string_view text, TextStyle style, double maxWidth) {
    // Shrinks by 5% a step, ink and both outlines counted. It stops once the size is 6 or less,
    // even if the text is still too wide: from 20 that takes at most 24 steps and ends near 5.84.
    while (style.size > 6 && measure(cr, text, style).inkWidth + 2 * style.outlineWidth > maxWidth) {
        constexpr double step = 0.95;
        style.size *= step;
        style.outlineWidth *= step;
        style.shadowDrop *= step;
        style.shadowBlur *= step;
    }
    return style;
}

void textPath(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style, Align align) {
    const TextMetrics m = measure(cr, text, style);
    // Centres the ink rather than the advance: with x 100, inkLeft 2 and inkWidth 30 the pen
    // starts at 83 and the ink covers 85 to 115.
    const double penX = align == Align::Center ? x - m.inkLeft - m.inkWidth / 2 : x + style.outlineWidth;
    const std::string owned(text);
    cairo_save(cr);
    useFont(cr, style);
    cairo_move_to(cr, penX, y + m.capHeight / 2);
    cairo_text_path(cr, owned.c_str());
    cairo_restore(cr);
}

void drawText(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style, Align align) {
    const double capHeight = measure(cr, text, style).capHeight;
    const auto path = [&](cairo_t* c) { textPath(c, text, x, y, style, align); };
    if (style.shadow.a > 0) {
        softShadow(
            cr,
            [&](cairo_t* c) {
                path(c);
                cairo_set_line_width(c, style.outlineWidth * 2);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                // Keeps the path so that softShadow fills it too, and the shadow covers letters
                // and outline together.
                cairo_stroke_preserve(c);
            },
            style.shadowBlur, 0, style.shadowDrop, style.shadow);
    }
    if (style.outlineWidth > 0) {
        path(cr);
        // The stroke straddles the letter's edge, so it is twice as wide as the outline; the fill
        // painted afterwards covers the inner half.
        strokeWith(cr, style.outline, style.outlineWidth * 2);
    }
    path(cr);
    fillWith(cr,
             linear(0, y - capHeight / 2, 0, y + capHeight / 2, {{0, style.fillTop}, {1, style.fillBottom}}));
}

} // namespace artgen
