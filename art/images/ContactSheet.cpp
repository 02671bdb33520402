/*
 * Lays out a catalog on one tall PNG: a heading, two rows of bubble faces, the mockups, then a
 * grid with one cell per entry. Section heights are added up from the top first, because the
 * canvas must have its full size before drawing starts. Faces and grid pictures go through
 * placeImage, which shrinks them into an area, and captions go through label. The catalog's
 * surfaces are read but not altered, so the greyscale row works on copies.
 */
#include "art/images/ContactSheet.h"

#include "art/images/Bubbles.h"
#include "art/images/Mockups.h"
#include "art/images/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace artgen {

namespace {

constexpr double SheetWidth = 1800;
constexpr int Columns = 8;
constexpr double CellW = SheetWidth / Columns;
constexpr double CellH = 230;
constexpr double Margin = 12;
// Room for the two caption lines under a picture. With the margins this leaves 201 x 172 of a 225
// x 230 cell for the picture itself.
constexpr double LabelHeight = 34;
constexpr double BubbleRowHeight = 190;

// Luma in place; works on premultiplied pixels because luma is linear in the channels.
void toGreyscale(cairo_surface_t* surface) {
    // Cairo may hold pending drawing, so it is flushed before the bytes are read, and the surface
    // is marked dirty after they are changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            std::uint32_t px = 0;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            const double r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            const auto l = static_cast<std::uint32_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            // Alpha is kept. The weights add up to 1, so the luma cannot exceed the largest
            // channel and the pixel stays validly premultiplied.
            px = (px & 0xff000000u) | (l << 16) | (l << 8) | l;
            std::memcpy(data + y * stride + x * 4, &px, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void checkerboard(cairo_t* cr, const Box& b) {
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    // The tiles may overshoot the right and bottom edges, so the clip trims them to the box.
    cairo_clip(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    setSource(cr, hex(0x55566a));
    cairo_fill(cr);
    constexpr double Tile = 10;
    for (double y = b.y; y < b.bottom(); y += Tile) {
        // Odd rows start one tile further right, which makes the pattern alternate. The light
        // tiles gather in one path and are filled together.
        for (double x = b.x + (std::fmod((y - b.y) / Tile, 2.0) < 1 ? 0 : Tile); x < b.right();
             x += 2 * Tile) {
            cairo_rectangle(cr, x, y, Tile, Tile);
        }
    }
    fillWith(cr, hex(0x6a6b80));
    cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double cx, double y, double size) {
    TextStyle s;
    s.face = Face::Book;
    s.size = size;
    s.fillTop = s.fillBottom = palette::white;
    s.outlineWidth = 0;
    s.shadow = palette::shadow.withAlpha(0);
    drawText(cr, text, cx, y, fitted(cr, text, s, CellW - 8));
}

void placeImage(cairo_t* cr, cairo_surface_t* image, const Box& area) {
    const double w = cairo_image_surface_get_width(image);
    const double h = cairo_image_surface_get_height(image);
    // The cap of 1 means small images are centred at their pixel size, not enlarged.
    const double k = std::min({area.w / w, area.h / h, 1.0});
    double deviceScale = 1, unused = 1;
    cairo_surface_get_device_scale(image, &deviceScale, &unused);
    cairo_save(cr);
    cairo_translate(cr, area.cx() - w * k / 2, area.cy() - h * k / 2);
    // The width and height above are in pixels, but cairo draws a source at pixels divided by its
    // device scale, so that scale is multiplied back in. A 402 x 172 surface at scale 2 in a 201 x
    // 172 area gets k = 0.5 and a factor of 1, and covers 201 x 86.
    cairo_scale(cr, k * deviceScale, k * deviceScale);
    cairo_set_source_surface(cr, image, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void bubbleRow(cairo_t* cr, const Catalog& catalog, double y, bool grey) {
    const double pitch = SheetWidth / FaceCount;
    int index = 0;
    for (const ImageEntry& e : catalog.entries()) {
        if (e.name.rfind("bubble_", 0) != 0) {
            continue;
        }
        // Draws on a private copy because toGreyscale overwrites pixels in place.
        cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
        cairo_surface_set_device_scale(own, e.scale, e.scale);
        cairo_t* c = cairo_create(own);
        cairo_set_source_surface(c, e.surface, 0, 0);
        cairo_paint(c);
        cairo_destroy(c);
        if (grey) {
            toGreyscale(own);
        }
        placeImage(cr, own, {pitch * index, y, pitch, BubbleRowHeight - 26});
        label(cr, std::to_string(index + 1), pitch * index + pitch / 2, y + BubbleRowHeight - 14, 14);
        cairo_surface_destroy(own);
        // Counts bubble entries alone, so position and number follow their order in the catalog,
        // whatever lies between them.
        ++index;
    }
}

} // namespace

void writeContactSheet(const Catalog& catalog, const std::filesystem::path& file) {
    const auto& entries = catalog.entries();
    // Rounds up: 17 entries give 24 / 8 = 3 rows, 16 give 2, and an empty catalog gives none.
    const int rows = (static_cast<int>(entries.size()) + Columns - 1) / Columns;
    constexpr double MockupScale = 0.85;
    const double mockupTop = 60 + 2 * BubbleRowHeight + 20;
    const double top = mockupTop + MockupHeight * MockupScale + 30;
    Canvas canvas(SheetWidth, top + rows * CellH, 1);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    fillWith(cr, hex(0x202030));
    label(cr, "Orbtangle art - faces 1-15 in colour and greyscale, then every image", SheetWidth / 2, 30, 22);
    bubbleRow(cr, catalog, 60, false);
    bubbleRow(cr, catalog, 60 + BubbleRowHeight, true);
    cairo_save(cr);
    // The row's width is worked out in mockup units with gaps of 20, then scaled. Translating
    // before scaling keeps the offset in sheet pixels.
    cairo_translate(cr, (SheetWidth - (MockupCount * MockupWidth + (MockupCount - 1) * 20) * MockupScale) / 2,
                    mockupTop);
    cairo_scale(cr, MockupScale, MockupScale);
    drawMockups(cr, catalog);
    cairo_restore(cr);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ImageEntry& e = entries[i];
        // Fills row by row: entry 9 lands in column 1 of row 1, at x = 225 and y = top + 230.
        const Box cell{CellW * static_cast<double>(i % Columns),
                       top + CellH * static_cast<double>(i / Columns), CellW, CellH};
        const Box picture{cell.x + Margin, cell.y + Margin, cell.w - 2 * Margin,
                          cell.h - 2 * Margin - LabelHeight};
        checkerboard(cr, picture);
        placeImage(cr, e.surface, picture);
        const std::string size =
            std::to_string(e.width / e.scale) + "x" + std::to_string(e.height / e.scale) +
            (e.grid.frames() > 1
                 ? "  " + std::to_string(e.grid.cols) + "x" + std::to_string(e.grid.rows) + " frames"
                 : "");
        label(cr, e.name, cell.cx(), picture.bottom() + 12, 15);
        label(cr, size, cell.cx(), picture.bottom() + 29, 12);
    }
    writePng(canvas.surface(), file);
}

} // namespace artgen
