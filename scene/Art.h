#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class SpriteRenderer;
class World;
} // namespace engine

namespace scene {

// One generated image as the manifest lists it: its main set, and every set it was drawn in
// (files relative to the catalog's folder).
struct ImageInfo {
    std::string file;
    int width = 0; // PNG pixels of the whole sheet
    int height = 0;
    int scale = 1; // PNG pixels per design pixel
    std::vector<engine::ScaledFile> sets;
    int cols = 1;
    int rows = 1;
    // The image's origin as a fraction of one frame, from the top left, y downwards.
    engine::Vec2 pivot{0.5f, 0.5f};

    int frameCount() const { return cols * rows; }
    // One frame in design pixels (the 480 x 800 stage).
    engine::Vec2 frameDesignSize() const;
    // What an engine::SpriteRenderer needs to show the image at design size (100 design px per unit).
    float pixelsPerUnit() const { return 100.0f * static_cast<float>(scale); }
    // The same pivot in the renderer's convention (y upwards from the bottom).
    engine::Vec2 rendererPivot() const { return {pivot.x, 1.0f - pivot.y}; }
};

// One bitmap font face as fonts.json describes it; sizes in design pixels.
struct FontInfo {
    std::string file;
    std::string fontMode;      // the glyph order of the sheet
    engine::Vec2 cell{};       // one glyph cell
    std::vector<float> widths; // advance of each glyph, in fontMode order
};

// The catalog of the generated art: the manifest, the font tables and the textures (made once,
// each decoded when it is first drawn).
class Art {
  public:
    // Reads manifest.json and fonts.json of `imagesDir`; a missing or broken file leaves the
    // catalog empty (and a log line), so callers see unknown names rather than a crash.
    explicit Art(std::filesystem::path imagesDir);

    // The catalog of engine::Paths::dataPath() / "images", built on first use.
    static Art& shared();

    bool loaded() const { return !images.empty(); }
    const ImageInfo* image(std::string_view name) const;
    const FontInfo* font(std::string_view name) const;
    // The sheet's texture, cached; null for an unknown name or a missing file.
    std::shared_ptr<engine::Texture> texture(std::string_view name);
    const std::filesystem::path& folder() const { return imagesDir; }
    // Logs an unknown image name once, however many sprites ask for it.
    void reportMissing(std::string_view name);

  private:
    void readManifest();
    void readFonts();

    std::filesystem::path imagesDir;
    std::map<std::string, ImageInfo, std::less<>> images;
    std::map<std::string, FontInfo, std::less<>> fonts;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures;
    std::set<std::string, std::less<>> reportedMissing;
};

// Texture offset and scale of frame `frame` (1 = top left, then left to right, top to bottom).
struct FrameRegion {
    engine::Vec2 offset;
    engine::Vec2 scale;
};
FrameRegion frameRegion(const ImageInfo& info, int frame);

// Points `renderer` at frame `frame` of the named image at design size. False (and nothing
// changed) for an unknown image.
bool showImage(engine::SpriteRenderer& renderer, std::string_view imageName, int frame = 1,
               Art& art = Art::shared());
// Switches an already configured renderer to another frame of its sheet.
void showFrame(engine::SpriteRenderer& renderer, const ImageInfo& info, int frame);

struct SpriteOptions {
    int frame = 1;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

// A new scene object named `objectName` under `parent` (null: a root) with a SpriteRenderer
// showing the named image at design size, its origin at the image's pivot.
engine::SceneObject& makeSprite(engine::World& world, std::string objectName, std::string_view imageName,
                                engine::SceneObject* parent = nullptr, const SpriteOptions& options = {});

} // namespace scene
