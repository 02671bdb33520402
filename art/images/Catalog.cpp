#include "art/images/Catalog.h"

#include "core/fonts/Glyphs.h"

#include <nlohmann/json.hpp>

#include <cmath>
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
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

void writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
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
    if (ImageEntry* known = entry(name)) {
        addSet(*known, canvas);
        return;
    }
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
    for (const ImageSet& set : e.sets) {
        if (set.scale == canvas.scale()) {
            return;
        }
    }
    if (canvas.grid().cols != e.grid.cols || canvas.grid().rows != e.grid.rows) {
        throw std::runtime_error(e.name + ": its sets differ in frames");
    }
    const std::string folder = std::to_string(canvas.scale()) + "x";
    std::filesystem::create_directories(directory_ / folder);
    ImageSet set{canvas.scale(), folder + "/" + e.name + ".png", canvas.pixelWidth(), canvas.pixelHeight()};
    writePng(canvas.surface(), directory_ / set.file);
    e.sets.push_back(std::move(set));
}

void Catalog::addFont(const Canvas& glyphSheet, FontTable table) {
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
