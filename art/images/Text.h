#pragma once
// Outlined, gradient-filled text in the packaged DejaVu faces.
#include "art/images/Paint.h"

#include <string_view>

namespace artgen {

enum class Face { Bold, Book, CondensedBold };

struct TextStyle {
    Face face = Face::Bold;
    double size = 20;
    Rgba fillTop = palette::white;
    Rgba fillBottom = palette::cream;
    Rgba outline = palette::ink;
    double outlineWidth = 2;
    Rgba shadow = palette::shadow;
    double shadowDrop = 2;
    double shadowBlur = 2;
};

// Gold lettering for titles and banners.
TextStyle titleStyle(double size);
// Cream lettering with an ink outline, for captions on buttons and panels.
TextStyle captionStyle(double size);

struct TextMetrics {
    double advance = 0;   // pen advance including the outline on both sides
    double capHeight = 0; // height of a capital above the baseline
    double inkLeft = 0;   // left edge of the ink relative to the pen
    double inkWidth = 0;  // width of the ink
};

TextMetrics measure(cairo_t* cr, std::string_view text, const TextStyle& style);
// Shrinks the style's size until the text fits in maxWidth.
TextStyle fitted(cairo_t* cr, std::string_view text, TextStyle style, double maxWidth);

enum class Align { Left, Center };

// Builds the outline path of the text, placed as drawText places it.
void textPath(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
              Align align = Align::Center);
// Draws text with its capitals centred on y; x is the centre (Center) or the pen start (Left).
void drawText(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
              Align align = Align::Center);

} // namespace artgen
