#pragma once
// Drawing vocabulary shared by every asset family: colours, boxes, gradients, shapes, shadows.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    Rgba mix(const Rgba& other, double t) const;
    Rgba lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Rgba darker(double t) const { return mix({0, 0, 0, a}, t); }
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Perceived lightness (Rec. 601 luma), what a greyscale print of the colour shows.
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

Rgba hex(std::uint32_t rgb, double alpha = 1);

// A fixed pseudo-random value in [0, 1) for (index, salt): decoration must be the same on every build.
double scatter(int index, int salt);
void setSource(cairo_t* cr, const Rgba& c);

namespace palette {
inline const Rgba nightTop = hex(0x141a4a);
inline const Rgba nightBottom = hex(0x3a1f6e);
inline const Rgba panelTop = hex(0x3d2f8f);
inline const Rgba panelBottom = hex(0x1f1b52);
inline const Rgba ink = hex(0x1a0f3c);
inline const Rgba goldLight = hex(0xfff1a6);
inline const Rgba gold = hex(0xffc531);
inline const Rgba goldDark = hex(0xc7761a);
inline const Rgba cream = hex(0xfff7e3);
inline const Rgba shadow = hex(0x07041c, 0.55);
inline const Rgba white = hex(0xffffff);
} // namespace palette

struct Box {
    double x = 0, y = 0, w = 0, h = 0;

    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double bottom() const { return y + h; }
    double right() const { return x + w; }
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Box moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
};

struct Stop {
    double offset;
    Rgba colour;
};

// Owns one cairo pattern; sources are set from it and it is released on scope exit.
class Pattern {
  public:
    explicit Pattern(cairo_pattern_t* p) : pattern_(p) {}
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    ~Pattern() { cairo_pattern_destroy(pattern_); }
    cairo_pattern_t* get() const { return pattern_; }
    void apply(cairo_t* cr) const { cairo_set_source(cr, pattern_); }

  private:
    cairo_pattern_t* pattern_;
};

Pattern linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
Pattern vertical(const Box& b, std::initializer_list<Stop> stops);
Pattern radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops);

using PathFn = std::function<void(cairo_t*)>;

// Paths (they only build the path; the caller fills or strokes).
void roundedRect(cairo_t* cr, const Box& b, double radius);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// A blurred copy of a shape, drawn offset beneath whatever comes next. The shape function may
// fill or stroke by itself; any path it leaves is filled.
void softShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, const Rgba& colour);
// A glow: the shape blurred around itself, no offset.
void glow(cairo_t* cr, const PathFn& shape, double blur, const Rgba& colour);

// Candy sphere with rim light, bounce light, highlight and specular spot.
void glossySphere(cairo_t* cr, double cx, double cy, double r, const Rgba& base);
// Glass highlight over the top half of a rounded shape.
void glassHighlight(cairo_t* cr, const Box& b, double radius, double strength);

struct PanelStyle {
    Rgba rimTop = palette::goldLight;
    Rgba rimBottom = palette::goldDark;
    Rgba bodyTop = palette::panelTop;
    Rgba bodyBottom = palette::panelBottom;
    double radius = 24;
    double rim = 5;
    double shadowBlur = 10;
    double shadowDrop = 7;
    double gloss = 0.14;
};

// The house panel: drop shadow, metallic rim, gradient body, soft top sheen.
void panel(cairo_t* cr, const Box& b, const PanelStyle& style);
// A recessed slot (inner shadow), for plates, tracks and icon holders.
void recess(cairo_t* cr, const Box& b, double radius, const Rgba& fill);

// Fills the current path with a pattern; fillKeep leaves the path for a following stroke.
void fillWith(cairo_t* cr, const Pattern& p);
void fillKeep(cairo_t* cr, const Pattern& p);
void fillWith(cairo_t* cr, const Rgba& c);
void strokeWith(cairo_t* cr, const Rgba& c, double width);

} // namespace artgen
