/*
 * Owns cairo image surfaces drawn in design units and lays out sprite sheets on them. A canvas
 * takes its scale at construction, by default from one shared value that a SetScale object swaps
 * for its lifetime; later changes leave existing canvases alone. Surface and context move together
 * and are released together.
 */
#include "art/images/Canvas.h"

#include <cmath>
#include <utility>

namespace artgen {

namespace {
int currentSetScale = 2;
} // namespace

int setScale() {
    return currentSetScale;
}

SetScale::SetScale(int scale) : previous(std::exchange(currentSetScale, scale)) {}

// Puts back the scale found at construction, so nested objects work as long as they end in reverse
// order, as scopes do.
SetScale::~SetScale() {
    currentSetScale = previous;
}

Canvas::Canvas(double designWidth, double designHeight, int scale)
    : width_(designWidth), height_(designHeight), scale_(scale) {
    surface_ =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(designWidth * scale)),
                                   static_cast<int>(std::lround(designHeight * scale)));
    // Lets painters use design units: a 66 by 82 canvas at scale 2 has 132 by 164 pixels, yet its
    // coordinates still end at 66 and 82.
    cairo_surface_set_device_scale(surface_, scale, scale);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::Canvas(Canvas&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), cr_(std::exchange(other.cr_, nullptr)),
      width_(other.width_), height_(other.height_), scale_(other.scale_), grid_(other.grid_) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        release();
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        scale_ = other.scale_;
        grid_ = other.grid_;
    }
    return *this;
}

Canvas::~Canvas() {
    release();
}

void Canvas::release() {
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
    cr_ = nullptr;
    surface_ = nullptr;
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}
int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

Canvas sheet(double frameWidth, double frameHeight, Grid grid, const FrameFn& drawFrame, int scale) {
    Canvas canvas(frameWidth * grid.cols, frameHeight * grid.rows, scale);
    canvas.setGrid(grid);
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < grid.frames(); ++i) {
        // Paired with the restore below to undo translation and clip. Left in place, the offsets
        // would add up and each clip would cut into the next, as cairo_clip can only shrink the
        // clip region.
        cairo_save(cr);
        cairo_translate(cr, frameWidth * (i % grid.cols), frameHeight * (i / grid.cols));
        cairo_rectangle(cr, 0, 0, frameWidth, frameHeight);
        cairo_clip(cr);
        drawFrame(cr, i);
        cairo_restore(cr);
    }
    return canvas;
}

} // namespace artgen
