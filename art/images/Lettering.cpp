// Glyph sheets: the two digit sets and the two bitmap font faces.
#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Text.h"
#include "core/fonts/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double BodySize = 15;
constexpr double BodyOutline = 1.3;
constexpr double BodyTracking = 1.2;

struct GlyphSheet {
    Canvas canvas;
    double cellWidth;
    double cellHeight;
    std::vector<double> advances;
};

// A face's lettering and its tracking: design pixels taken off every glyph's advance.
struct FaceStyle {
    TextStyle style;
    double tracking = 0;
};

// Advance of one glyph: the outline may touch its neighbour's but never hide it.
double advanceOf(cairo_t* cr, const std::string& glyph, const FaceStyle& face) {
    return measure(cr, glyph, face.style).advance - 1.6 * face.style.outlineWidth - face.tracking;
}

// Every glyph centred on its own cell, capitals centred vertically, so that a glyph placed by its
// centre at pen + advance / 2 lines up on a common baseline.
GlyphSheet renderGlyphs(std::string_view glyphs, const FaceStyle& face, int cols) {
    const TextStyle& style = face.style;
    const Canvas scratch(1, 1);
    cairo_t* m = scratch.cr();
    double widest = 0;
    std::vector<double> advances;
    const std::vector<std::string_view> order = Corvel::Core::Fonts::splitGlyphs(glyphs);
    for (std::string_view g : order) {
        const std::string glyph(g);
        widest = std::max(widest, measure(m, glyph, style).inkWidth);
        advances.push_back(advanceOf(m, glyph, face));
    }
    const double capHeight = measure(m, "H", style).capHeight;
    const double descent = style.size * 0.25;
    const double halfBelow =
        capHeight / 2 + descent + style.outlineWidth + style.shadowDrop + style.shadowBlur;
    const double cellWidth = std::ceil(widest + 2 * style.outlineWidth + 2 * style.shadowBlur + 2);
    const double cellHeight = std::ceil(2 * halfBelow);
    const int count = static_cast<int>(order.size());
    const Grid grid{cols, (count + cols - 1) / cols};
    Canvas canvas = sheet(cellWidth, cellHeight, grid, [&](cairo_t* cr, int frame) {
        const std::string_view glyph = frame < count ? order[static_cast<std::size_t>(frame)] : " ";
        if (glyph != " ") {
            drawText(cr, std::string(glyph), cellWidth / 2, cellHeight / 2, style);
        }
    });
    return {std::move(canvas), cellWidth, cellHeight, std::move(advances)};
}

TextStyle scoreDigits() {
    TextStyle s = captionStyle(30);
    s.fillTop = palette::white;
    s.fillBottom = hex(0xb8ecff);
    return s;
}

FaceStyle displayFace() {
    TextStyle s = captionStyle(22);
    s.fillTop = palette::white;
    s.fillBottom = hex(0xffe49a);
    return {s};
}

// The help page's rule lines break wherever their advances reach 420 px, even inside a word, so
// the body face is small and tightly tracked enough that the longest of them fits in one row.
FaceStyle bodyFace() {
    TextStyle s = captionStyle(BodySize);
    s.face = Face::CondensedBold;
    s.fillTop = palette::white;
    s.fillBottom = hex(0xe4e8ff);
    s.outlineWidth = BodyOutline;
    s.shadowDrop = 1.0;
    s.shadowBlur = 1.0;
    return {s, BodyTracking};
}

} // namespace

void addDigits(Catalog& catalog) {
    const std::string digits = "0123456789";
    const GlyphSheet score = renderGlyphs(digits, {scoreDigits()}, 10);
    catalog.add("ScoreNum", score.canvas);
    const GlyphSheet high = renderGlyphs(digits, {titleStyle(36)}, 10);
    catalog.add("HighNum", high.canvas);
}

void addFonts(Catalog& catalog) {
    constexpr int Columns = 17;
    const auto addFace = [&](const std::string& name, const FaceStyle& style) {
        GlyphSheet glyphs = renderGlyphs(FontMode, style, Columns);
        catalog.addFont(glyphs.canvas, {name, glyphs.cellWidth, glyphs.cellHeight, glyphs.advances});
    };
    addFace("font1", displayFace());
    addFace("font2", bodyFace());
}

} // namespace artgen
