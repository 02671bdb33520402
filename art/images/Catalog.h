#pragma once
// Collects the generated images: writes each PNG, the manifest and the bitmap-font tables.
#include "art/images/Canvas.h"
#include "core/fonts/Glyphs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct Pivot {
    double x = 0.5;
    double y = 0.5;
};

// One drawing of an image at one scale.
struct ImageSet {
    int scale = 1;
    std::string file;
    int width = 0; // PNG pixels
    int height = 0;
};

// The first set drawn is the image's main one (its file, size and scale, and its surface);
// `sets` holds every scale, the main one included.
struct ImageEntry {
    std::string name;
    std::string file;
    int width = 0;
    int height = 0;
    int scale = 2;
    Grid grid;
    Pivot pivot;
    std::vector<ImageSet> sets;
    cairo_surface_t* surface = nullptr; // kept for the contact sheet
};

// Glyph cell and advance widths of one bitmap font, in design pixels, in `fontMode` order.
struct FontTable {
    std::string name;
    double cellWidth = 0;
    double cellHeight = 0;
    std::vector<double> widths;
};

// The glyph order of the bitmap fonts.
inline constexpr std::string_view FontMode = Corvel::Core::Fonts::GlyphOrder;

class Catalog {
  public:
    explicit Catalog(std::filesystem::path directory);
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;
    ~Catalog();

    // The first canvas of a name is its main set, written as NAME.png; a canvas of the same name
    // at another scale adds a set written as Sx/NAME.png, and one at a scale it has is ignored.
    void add(const std::string& name, const Canvas& canvas, Pivot pivot = {});
    void addFont(const Canvas& glyphSheet, FontTable table);
    // Writes manifest.json and fonts.json next to the images.
    void writeIndex() const;

    const std::vector<ImageEntry>& entries() const { return entries_; }
    const std::vector<FontTable>& fonts() const { return fonts_; }
    // The entry of that name; throws when there is none.
    const ImageEntry& find(const std::string& name) const;
    const std::filesystem::path& directory() const { return directory_; }

  private:
    ImageEntry* entry(const std::string& name);
    void addSet(ImageEntry& e, const Canvas& canvas);

    std::filesystem::path directory_;
    std::vector<ImageEntry> entries_;
    std::vector<FontTable> fonts_;
};

void writePng(cairo_surface_t* surface, const std::filesystem::path& path);

} // namespace artgen
