/*
 * Turns the JSON descriptions of the generated images and fonts into a catalog, and puts images
 * from it on sprite renderers. The constructor reads both tables once, skipping bad entries one by
 * one; textures are made later, on the first request for each name, and cached. showImage joins
 * the two halves: it takes sizes and pivot from the catalog, the texture from the cache, and
 * leaves the choice of frame to showFrame. Sizes therefore come from the manifest and do not
 * depend on an image file being present. The free functions use the shared catalog unless they are
 * given another.
 */
#include "scene/Art.h"

#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace scene {
namespace {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
    const auto text = engine::Files::readText(file);
    if (!text) {
        engine::Log::write("art: cannot read " + file.string());
        return std::nullopt;
    }
    auto json = engine::parseJson(*text);
    // Only an object is accepted, since the callers walk its members as name and entry pairs.
    if (!json || !json->is_object()) {
        engine::Log::write("art: not a JSON object: " + file.string());
        return std::nullopt;
    }
    return json;
}

float numberOr(const nlohmann::json* value, float fallback) {
    return value && value->is_number() ? value->get<float>() : fallback;
}

// A value that is not an array of exactly two gives the whole fallback, but a single bad element
// is replaced alone: [0.25, "x"] with fallback (0.5, 0.5) gives (0.25, 0.5).
engine::Vec2 pairOr(const nlohmann::json* value, engine::Vec2 fallback) {
    if (!value || !value->is_array() || value->size() != 2) {
        return fallback;
    }
    return {numberOr(&(*value)[0], fallback.x), numberOr(&(*value)[1], fallback.y)};
}

// The sets an entry lists; an entry without any is drawn in its main set only.
std::vector<engine::ScaledFile> setsFrom(const nlohmann::json& entry, const ImageInfo& main) {
    std::vector<engine::ScaledFile> sets;
    if (const nlohmann::json* listed = engine::jsonMember(entry, "sets"); listed && listed->is_array()) {
        for (const nlohmann::json& set : *listed) {
            auto file = engine::jsonString(engine::jsonMember(set, "file"));
            auto scale = engine::jsonInt(engine::jsonMember(set, "scale"));
            auto width = engine::jsonInt(engine::jsonMember(set, "w"));
            auto height = engine::jsonInt(engine::jsonMember(set, "h"));
            // A set lacking a field, or with a zero or negative number, is dropped by itself; the
            // rest of the entry stays usable.
            if (file && scale && width && height && *scale > 0 && *width > 0 && *height > 0) {
                sets.push_back({*scale, *file, *width, *height});
            }
        }
    }
    // The main set goes first: the texture's size is its size.
    const auto isMain = [&main](const engine::ScaledFile& set) { return set.file == main.file; };
    // The stable form keeps the other sets in their listed order: with main file a, the list b, a,
    // c becomes a, b, c.
    std::stable_partition(sets.begin(), sets.end(), isMain);
    // Reached with no main set in front when the list is absent, empty or does not name the main
    // file; adding it here means the result is never empty.
    if (sets.empty() || !isMain(sets.front())) {
        sets.insert(sets.begin(), {main.scale, main.file, main.width, main.height});
    }
    return sets;
}

std::optional<ImageInfo> imageFrom(const nlohmann::json& entry) {
    ImageInfo info;
    auto file = engine::jsonString(engine::jsonMember(entry, "file"));
    auto width = engine::jsonInt(engine::jsonMember(entry, "w"));
    auto height = engine::jsonInt(engine::jsonMember(entry, "h"));
    if (!file || !width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    info.file = *file;
    info.width = *width;
    info.height = *height;
    // Scale, cols and rows are optional and raised to at least 1, because frameDesignSize and
    // frameRegion divide by them and the clamp in frameRegion needs at least one frame.
    info.scale = std::max(1, engine::jsonInt(engine::jsonMember(entry, "scale")).value_or(1));
    info.cols = std::max(1, engine::jsonInt(engine::jsonMember(entry, "cols")).value_or(1));
    info.rows = std::max(1, engine::jsonInt(engine::jsonMember(entry, "rows")).value_or(1));
    info.pivot = pairOr(engine::jsonMember(entry, "pivot"), info.pivot);
    // Must come last of the fields: setsFrom reads the file, size and scale already stored in
    // info.
    info.sets = setsFrom(entry, info);
    return info;
}

std::optional<FontInfo> fontFrom(const nlohmann::json& entry) {
    FontInfo info;
    auto file = engine::jsonString(engine::jsonMember(entry, "file"));
    auto mode = engine::jsonString(engine::jsonMember(entry, "fontMode"));
    const nlohmann::json* widths = engine::jsonMember(entry, "widths");
    if (!file || !mode || !widths || !widths->is_array()) {
        return std::nullopt;
    }
    info.file = *file;
    info.fontMode = *mode;
    info.cell = pairOr(engine::jsonMember(entry, "cell"), {});
    for (const auto& width : *widths) {
        // A width that is not a number becomes 0 instead of being skipped, so the later widths
        // keep their places in step with the glyph order.
        info.widths.push_back(numberOr(&width, 0));
    }
    return info;
}

} // namespace

// Removes both the grid and the drawing scale: a sheet 600 pixels wide with 3 columns at scale 2
// has frames 100 design pixels wide.
engine::Vec2 ImageInfo::frameDesignSize() const {
    return {static_cast<float>(width) / static_cast<float>(cols * scale),
            static_cast<float>(height) / static_cast<float>(rows * scale)};
}

Art::Art(std::filesystem::path folderOfImages) : imagesDir(std::move(folderOfImages)) {
    readManifest();
    readFonts();
}

Art& Art::shared() {
    static Art art(engine::Paths::dataPath() / "images");
    return art;
}

void Art::readManifest() {
    const auto manifest = readJsonFile(imagesDir / "manifest.json");
    if (!manifest) {
        return;
    }
    for (const auto& [name, entry] : manifest->items()) {
        if (auto info = imageFrom(entry)) {
            images.emplace(name, std::move(*info));
        } else {
            engine::Log::write("art: bad manifest entry " + name);
        }
    }
}

void Art::readFonts() {
    const auto table = readJsonFile(imagesDir / "fonts.json");
    if (!table) {
        return;
    }
    for (const auto& [name, entry] : table->items()) {
        if (auto info = fontFrom(entry)) {
            fonts.emplace(name, std::move(*info));
        } else {
            engine::Log::write("art: bad font entry " + name);
        }
    }
}

// The pointer stays valid as long as the catalog lives, since the map is filled only during
// construction and its entries do not move.
const ImageInfo* Art::image(std::string_view name) const {
    auto found = images.find(name);
    return found == images.end() ? nullptr : &found->second;
}

const FontInfo* Art::font(std::string_view name) const {
    auto found = fonts.find(name);
    return found == fonts.end() ? nullptr : &found->second;
}

void Art::reportMissing(std::string_view name) {
    // The insertion succeeds only for a name not yet in the set, which is what limits the log to
    // one line for each name.
    if (reportedMissing.emplace(name).second) {
        engine::Log::write("art: no image named " + std::string(name));
    }
}

std::shared_ptr<engine::Texture> Art::texture(std::string_view name) {
    // A cached null also counts as found, so an image whose files were absent is not looked for on
    // disk again.
    if (auto cached = textures.find(name); cached != textures.end()) {
        return cached->second;
    }
    const ImageInfo* info = image(name);
    if (!info) {
        reportMissing(name);
        return nullptr;
    }
    // Decoded when first drawn, from the set that suits the output; the manifest already gives
    // the sizes. A set whose file is missing is left out: the page of a small screen has the 1x
    // drawings alone.
    std::vector<engine::ScaledFile> sets;
    // Each set is copied on purpose: the folder is put in front of the copy's file, while the
    // catalog keeps its relative paths.
    for (engine::ScaledFile set : info->sets) {
        set.file = imagesDir / set.file;
        if (std::filesystem::is_regular_file(set.file)) {
            sets.push_back(std::move(set));
        }
    }
    if (sets.empty()) {
        engine::Log::write("art: no file of " + std::string(name) + " in " + imagesDir.string());
    }
    std::shared_ptr<engine::Texture> made =
        sets.empty() ? nullptr : engine::Texture::fromFiles(std::move(sets));
    // Failures are cached too, so a missing file costs one log line, not one per sprite.
    textures.emplace(std::string(name), made);
    return made;
}

FrameRegion frameRegion(const ImageInfo& info, int frame) {
    // Frames count from 1 and out-of-range numbers are pulled in, so 0 shows the first frame. On a
    // sheet of 3 columns and 2 rows, frame 5 has index 4, which is column 1, row 1, and so offset
    // (1/3, 1/2) with scale (1/3, 1/2).
    const int index = std::clamp(frame, 1, info.frameCount()) - 1;
    const engine::Vec2 scale{1.0f / static_cast<float>(info.cols), 1.0f / static_cast<float>(info.rows)};
    return {
        {static_cast<float>(index % info.cols) * scale.x, static_cast<float>(index / info.cols) * scale.y},
        scale};
}

void showFrame(engine::SpriteRenderer& renderer, const ImageInfo& info, int frame) {
    const FrameRegion region = frameRegion(info, frame);
    engine::Material& material = renderer.mainMaterial();
    material.textureOffset = region.offset;
    material.textureScale = region.scale;
}

bool showImage(engine::SpriteRenderer& renderer, std::string_view imageName, int frame, Art& art) {
    const ImageInfo* info = art.image(imageName);
    // Checked before the renderer is touched, so an unknown name leaves its earlier image in
    // place.
    if (!info) {
        art.reportMissing(imageName);
        return false;
    }
    renderer.setTexture(art.texture(imageName));
    renderer.pixelsPerUnit = info->pixelsPerUnit();
    renderer.pivot = info->rendererPivot();
    // Size from the frame so a missing texture still occupies its place.
    renderer.size = info->frameDesignSize() * 0.01f;
    showFrame(renderer, *info, frame);
    return true;
}

engine::SceneObject& makeSprite(engine::World& world, std::string objectName, std::string_view imageName,
                                engine::SceneObject* parent, const SpriteOptions& options) {
    engine::SceneObject& object = world.create(std::move(objectName), parent);
    auto& renderer = object.addComponent<engine::SpriteRenderer>();
    renderer.sortingLayerName = options.sortingLayer;
    renderer.sortingOrder = options.sortingOrder;
    // The result is not checked: for an unknown image the object is still made and returned, with
    // nothing set on its renderer but the sorting.
    showImage(renderer, imageName, options.frame);
    return object;
}

} // namespace scene
