#pragma once
// An ARGB image drawn in design pixels and stored at a fixed pixel scale.
#include <cairo.h>

#include <functional>

namespace artgen {

struct Grid {
    int cols = 1;
    int rows = 1;
    int frames() const { return cols * rows; }
};

// PNG pixels per design pixel of the set being drawn; canvases made without a scale of their own
// use it, so every painter draws each set unchanged.
int setScale();

// Draws the sets one after the other: while one lives, new canvases default to its scale.
class SetScale {
  public:
    explicit SetScale(int scale);
    ~SetScale();
    SetScale(const SetScale&) = delete;
    SetScale& operator=(const SetScale&) = delete;

  private:
    int previous;
};

class Canvas {
  public:
    Canvas(double designWidth, double designHeight, int scale = setScale());
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return width_; }
    double height() const { return height_; }
    int scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // Frame layout when the canvas is a sprite sheet.
    Grid grid() const { return grid_; }
    void setGrid(Grid grid) { grid_ = grid; }

  private:
    void release();

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    double width_ = 0;
    double height_ = 0;
    int scale_ = 1;
    Grid grid_;
};

using FrameFn = std::function<void(cairo_t*, int frame)>;

// One sprite sheet: frame i (from 0) sits at column i % cols, row i / cols, drawn with its
// top-left corner as origin and clipped to its cell.
Canvas sheet(double frameWidth, double frameHeight, Grid grid, const FrameFn& drawFrame,
             int scale = setScale());

} // namespace artgen
