/*
 * Stores finished canvases as PNG files and describes them in two JSON files. The first canvas of
 * a name creates an entry that keeps a reference to its surface; later ones at other scales add
 * only a file and a set record. Images are written as soon as they are added, whereas writeIndex
 * covers what has been added so far and so belongs after the last add. Pixels go from cairo's
 * premultiplied words through a row buffer into libpng.
 */
#include "art/images/Catalog.h"

#include "core/fonts/Glyphs.h"

#include <nlohmann/json.hpp>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace artgen {

namespace {

double oneDecimal(double v) {
    return std::round(v * 10) / 10;
}

void writeJson(const nlohmann::ordered_json& json, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << json.dump(2) << '\n';
    // A file that could not be opened ends here too, since output to a failed stream does nothing
    // and leaves it failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The rows of a cairo surface as a PNG stores them: RGB when every pixel is opaque, RGBA with
// the colours unpremultiplied otherwise, rounded as cairo's own PNG writer rounds them.
struct PngRows {
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::vector<std::uint8_t> bytes;
    // Pointers into bytes, as png_write_image wants them, so bytes must not be resized once they
    // are set. Moving the struct keeps them valid; a copy's pointers would still lead into the
    // original.
    std::vector<png_bytep> rows;
};

std::uint32_t pixelAt(const unsigned char* row, int x) {
    std::uint32_t pixel = 0;
    // Read as one native 32-bit word, which is how cairo defines ARGB32, so alpha is the top byte
    // whatever the machine's byte order.
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    return pixel;
}

// Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// Alpha must not be 0, and the result fits a byte because a premultiplied channel does not exceed
// its alpha.
std::uint8_t unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

PngRows rowsOf(cairo_surface_t* surface) {
    PngRows out;
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto row = [&](int y) { return data + static_cast<std::ptrdiff_t>(y) * stride; };
    // Both loops stop at the first pixel that is not fully opaque. The outcome fixes the number of
    // channels, so it has to be known before the buffer is sized.
    for (int y = 0; y < out.height && out.opaque; ++y) {
        for (int x = 0; x < out.width && out.opaque; ++x) {
            out.opaque = (pixelAt(row(y), x) >> 24) == 0xff;
        }
    }
    const std::size_t channels = out.opaque ? 3 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * channels;
    out.bytes.resize(rowBytes * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* to = out.bytes.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < out.width; ++x, to += channels) {
            const std::uint32_t pixel = pixelAt(row(y), x);
            const std::uint32_t alpha = pixel >> 24;
            const std::uint32_t rgb[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
            for (std::size_t c = 0; c < 3; ++c) {
                // A fully transparent pixel has no colour to recover and becomes 0, which also
                // avoids dividing by its alpha.
                to[c] = out.opaque ? static_cast<std::uint8_t>(rgb[c])
                                   : (alpha == 0 ? 0 : unpremultiplied(rgb[c], alpha));
            }
            if (!out.opaque) {
                to[3] = static_cast<std::uint8_t>(alpha);
            }
        }
        out.rows.push_back(out.bytes.data() + rowBytes * static_cast<std::size_t>(y));
    }
    return out;
}

// libpng reports errors by a long jump back here; nothing set up after the jump point is used
// on the way out.
bool writeRows(PngRows& image, std::FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when png is, so one test covers both failures.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 image.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, image.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// Every row filtered by Up and deflated at the highest level: the game decodes its first page's
// art while the player waits for the first frame, and such rows decode much faster than the
// adaptive filter's (Paeth, mostly), in about the same size.
void writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    PngRows image = rowsOf(surface);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && writeRows(image, file);
    // fclose is tested before written, so the file is closed even when writeRows failed, and a
    // failure while flushing the last bytes counts too. A half-written file stays on disk.
    if (!file || std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Catalog::Catalog(std::filesystem::path directory) : directory_(std::move(directory)) {
    std::filesystem::create_directories(directory_);
}

Catalog::~Catalog() {
    for (ImageEntry& e : entries_) {
        cairo_surface_destroy(e.surface);
    }
}

const ImageEntry& Catalog::find(const std::string& name) const {
    for (const ImageEntry& e : entries_) {
        if (e.name == name) {
            return e;
        }
    }
    throw std::runtime_error("no image named " + name);
}

ImageEntry* Catalog::entry(const std::string& name) {
    for (ImageEntry& e : entries_) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

void Catalog::add(const std::string& name, const Canvas& canvas, Pivot pivot) {
    // The first canvas of a name sets the pivot; the one passed with a later canvas is dropped
    // here.
    if (ImageEntry* known = entry(name)) {
        addSet(*known, canvas);
        return;
    }
    // Filled in the order of ImageEntry's fields. The extra surface reference keeps the pixels
    // alive after the canvas is gone, and the catalog's destructor gives it back.
    ImageEntry e{name,
                 name + ".png",
                 canvas.pixelWidth(),
                 canvas.pixelHeight(),
                 canvas.scale(),
                 canvas.grid(),
                 pivot,
                 {{canvas.scale(), name + ".png", canvas.pixelWidth(), canvas.pixelHeight()}},
                 cairo_surface_reference(canvas.surface())};
    writePng(e.surface, directory_ / e.file);
    entries_.push_back(std::move(e));
}

void Catalog::addSet(ImageEntry& e, const Canvas& canvas) {
    // A scale already held ends the call before the frame check, so repeating it neither fails nor
    // rewrites the file.
    for (const ImageSet& set : e.sets) {
        if (set.scale == canvas.scale()) {
            return;
        }
    }
    if (canvas.grid().cols != e.grid.cols || canvas.grid().rows != e.grid.rows) {
        throw std::runtime_error(e.name + ": its sets differ in frames");
    }
    // Scale 3 of bubble_1 goes to 3x/bubble_1.png, relative to the catalog's directory.
    const std::string folder = std::to_string(canvas.scale()) + "x";
    std::filesystem::create_directories(directory_ / folder);
    ImageSet set{canvas.scale(), folder + "/" + e.name + ".png", canvas.pixelWidth(), canvas.pixelHeight()};
    writePng(canvas.surface(), directory_ / set.file);
    e.sets.push_back(std::move(set));
}

void Catalog::addFont(const Canvas& glyphSheet, FontTable table) {
    // Has to come before the table is moved away below. It also makes sure that writeIndex finds
    // an image entry under the font's name.
    add(table.name, glyphSheet);
    // Advances are in design pixels: every set shares the table of the first.
    for (const FontTable& known : fonts_) {
        if (known.name == table.name) {
            return;
        }
    }
    fonts_.push_back(std::move(table));
}

void Catalog::writeIndex() const {
    nlohmann::ordered_json manifest = nlohmann::ordered_json::object();
    for (const ImageEntry& e : entries_) {
        nlohmann::ordered_json item = {{"file", e.file},
                                       {"w", e.width},
                                       {"h", e.height},
                                       {"scale", e.scale},
                                       {"cols", e.grid.cols},
                                       {"rows", e.grid.rows},
                                       {"pivot", {e.pivot.x, e.pivot.y}}};
        nlohmann::ordered_json sets = nlohmann::ordered_json::array();
        for (const ImageSet& set : e.sets) {
            sets.push_back({{"scale", set.scale}, {"file", set.file}, {"w", set.width}, {"h", set.height}});
        }
        item["sets"] = sets;
        manifest[e.name] = item;
    }
    for (const FontTable& f : fonts_) {
        // Extends the entry made by the loop above. The glyphs are counted with splitGlyphs
        // because the last one takes two bytes in UTF-8, so the string's length is not their
        // number.
        manifest[f.name]["glyphs"] = Corvel::Core::Fonts::splitGlyphs(FontMode).size();
        manifest[f.name]["widths"] = "fonts.json";
    }
    writeJson(manifest, directory_ / "manifest.json");

    nlohmann::ordered_json fonts = nlohmann::ordered_json::object();
    for (const FontTable& f : fonts_) {
        nlohmann::ordered_json widths = nlohmann::ordered_json::array();
        for (double w : f.widths) {
            widths.push_back(oneDecimal(w));
        }
        fonts[f.name] = {{"file", f.name + ".png"},
                         {"fontMode", FontMode},
                         {"cell", {f.cellWidth, f.cellHeight}},
                         {"widths", widths}};
    }
    writeJson(fonts, directory_ / "fonts.json");
}

} // namespace artgen
