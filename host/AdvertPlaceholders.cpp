/*
 * Shows two advert placeholder cards, a banner and an interstitial, as sprites under the main
 * camera. A card is built on its first request by painting a panel and a caption into an image;
 * after that it is only switched active or inactive. The banner stays until it is hidden, while
 * the interstitial carries a component that hides it when its time runs out. The placement that
 * sizes and positions a card also gives the rectangle reported for it while it is shown.
 */
#include "host/AdvertPlaceholders.h"

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "host/DesignSpace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace orbtangle {
namespace {

// A letter used here needs a case in glyph(); one without it leaves a gap of normal width.
constexpr std::string_view Caption = "ADVERTISEMENT";
constexpr int DotSize = 2;
constexpr int GlyphColumns = 5;
constexpr int GlyphRows = 7;

// Just the letters of the caption, five dots wide and seven high.
using Glyph = std::array<std::string_view, GlyphRows>;
// The glyphs are static, so the returned pointers stay valid after the call. An unknown letter
// gives null.
const Glyph* glyph(char letter) {
    static const Glyph A{" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"};
    static const Glyph D{"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "};
    static const Glyph E{"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"};
    static const Glyph I{" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "};
    static const Glyph M{"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"};
    static const Glyph N{"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"};
    static const Glyph R{"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"};
    static const Glyph S{" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "};
    static const Glyph T{"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "};
    static const Glyph V{"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "};
    switch (letter) {
    case 'A':
        return &A;
    case 'D':
        return &D;
    case 'E':
        return &E;
    case 'I':
        return &I;
    case 'M':
        return &M;
    case 'N':
        return &N;
    case 'R':
        return &R;
    case 'S':
        return &S;
    case 'T':
        return &T;
    case 'V':
        return &V;
    default:
        return nullptr;
    }
}

// Overwrites the four bytes of one pixel without blending. There is no range check, so x and y
// must lie inside the image.
void setPixel(engine::Image& image, int x, int y, std::array<std::uint8_t, 4> colour) {
    const auto i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
        4;
    std::copy(colour.begin(), colour.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

// A dark glass panel with a thin light rim and rounded corners.
engine::Image panel(int width, int height) {
    // The vector starts zeroed, so pixels skipped below stay fully transparent and form the
    // rounded corners.
    engine::Image image{width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
    constexpr float Radius = 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // dx and dy measure how far the pixel's centre lies beyond the centres of the corner
            // circles, and are 0 in the middle stretch. At pixel (0, 0) both are 7.5, a distance
            // of about 10.6, so outside is about 2.6 and the pixel is skipped.
            const float dx = std::max({Radius - static_cast<float>(x) - 0.5f, 0.0f,
                                       static_cast<float>(x) + 0.5f - (static_cast<float>(width) - Radius)});
            const float dy = std::max({Radius - static_cast<float>(y) - 0.5f, 0.0f,
                                       static_cast<float>(y) + 0.5f - (static_cast<float>(height) - Radius)});
            const float outside = std::hypot(dx, dy) - Radius;
            if (outside > 0) {
                continue;
            }
            // On a straight edge the outermost pixel has outside = -0.5 and the next one exactly
            // -1.5, so the rim is one pixel wide there.
            const bool rim = outside > -1.5f;
            // Integer shading that brightens the green channel with y, from 40 to at most 69.
            const auto shade = static_cast<std::uint8_t>(40 + 30 * y / height);
            setPixel(image, x, y,
                     rim ? std::array<std::uint8_t, 4>{200, 210, 230, 200}
                         : std::array<std::uint8_t, 4>{20, shade, 60, 190});
        }
    }
    return image;
}

void writeCaption(engine::Image& image) {
    const int advance = (GlyphColumns + 1) * DotSize;
    // DotSize is added back because the last letter needs no gap after it. The 13 letters take 13
    // * 12 - 2 = 154 pixels, which puts the left edge at 73 on the 300 pixel banner.
    const int left = (image.width - static_cast<int>(Caption.size()) * advance + DotSize) / 2;
    const int top = (image.height - GlyphRows * DotSize) / 2;
    for (std::size_t letter = 0; letter < Caption.size(); ++letter) {
        const Glyph* g = glyph(Caption[letter]);
        // A letter without a glyph skips its rows, but the position of the next one still counts
        // it.
        for (int row = 0; g && row < GlyphRows; ++row) {
            for (int col = 0; col < GlyphColumns; ++col) {
                if ((*g)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] != '#') {
                    continue;
                }
                // One counter walks the square of a dot: the remainder gives the column and the
                // quotient the row, so d = 3 is the far corner.
                for (int d = 0; d < DotSize * DotSize; ++d) {
                    setPixel(image, left + static_cast<int>(letter) * advance + col * DotSize + d % DotSize,
                             top + row * DotSize + d / DotSize, {190, 200, 220, 230});
                }
            }
        }
    }
}

struct Placement {
    const char* name;
    int width;
    int height;
    float designY; // centre, design pixels
};
// The heads-up display holds the rows above the board (to row 125) and the sound button and the
// clock below it (rows 720 to 772). The game asks for an interstitial while a window hides the
// board, and the windows' panels end above row 630.
constexpr Placement BannerPlace{"AdvertBanner", 300, 26, 787};
constexpr Placement CardPlace{"AdvertInterstitial", 420, 60, 666};

// Gives the edges as left, top, right and bottom in design pixels, centred across the design width
// just as the sprite is centred on the camera.
ShownAdvert placedAt(const Placement& place) {
    const float halfWidth = static_cast<float>(place.width) / 2;
    const float halfHeight = static_cast<float>(place.height) / 2;
    return {place.name, DesignWidth / 2 - halfWidth, place.designY - halfHeight, DesignWidth / 2 + halfWidth,
            place.designY + halfHeight};
}

// Hides its object again after a while of engine time.
class HideAfter : public engine::Component {
  public:
    explicit HideAfter(float seconds) : left(seconds) {}
    // Needed before the object is shown again: once it has hidden itself, left is zero or less and
    // the next update would hide it at once.
    void restart(float seconds) { left = seconds; }
    void onUpdate() override {
        left -= world().deltaTime();
        if (left <= 0) {
            sceneObject().setActive(false);
        }
    }

  private:
    float left;
};

// Builds a card and returns it inactive, or returns null when the world has no main camera. In
// that case the caller's handle stays empty and a later request tries again.
engine::SceneObject* placard(engine::World& world, const Placement& place) {
    engine::Camera* camera = world.mainCamera();
    if (!camera) {
        return nullptr;
    }
    engine::SceneObject& object = world.create(place.name, &camera->sceneObject());
    // In front of the camera at the depth of the pages, at the design row asked for.
    object.setLocalPosition(
        {0, (DesignHeight / 2 - place.designY) / 100, -camera->sceneObject().localPosition().z});
    auto& sprite = object.addComponent<engine::SpriteRenderer>();
    engine::Image image = panel(place.width, place.height);
    // The caption has to be painted before the image is moved into the texture.
    writeCaption(image);
    sprite.setTexture(engine::Texture::fromImage(std::move(image)));
    sprite.sortingLayerName = "winAd";
    sprite.sortingOrder = 100;
    // Creating a card must not display it; the show methods switch it on.
    object.setActive(false);
    return &object;
}

} // namespace

AdvertPlaceholders::AdvertPlaceholders(engine::World& w, bool shown) : world(w), enabled(shown) {}

engine::SceneObject* AdvertPlaceholders::banner() {
    // With adverts disabled no card is created, so the show methods do nothing.
    if (!bannerObject && enabled) {
        bannerObject = placard(world, BannerPlace);
    }
    return bannerObject.get();
}

engine::SceneObject* AdvertPlaceholders::interstitial() {
    if (!interstitialObject && enabled) {
        interstitialObject = placard(world, CardPlace);
        if (interstitialObject) {
            // Added together with the card, which is why showInterstitial can use the component
            // without a null check.
            interstitialObject->addComponent<HideAfter>(InterstitialSeconds);
        }
    }
    return interstitialObject.get();
}

void AdvertPlaceholders::showBanner() {
    if (engine::SceneObject* b = banner()) {
        b->setActive(true);
    }
}

void AdvertPlaceholders::hideBanner() {
    // Tests the field instead of calling banner(), so that hiding does not build a card.
    if (bannerObject) {
        bannerObject->setActive(false);
    }
}

bool AdvertPlaceholders::bannerShown() const {
    return bannerObject && bannerObject->activeSelf();
}

std::vector<ShownAdvert> AdvertPlaceholders::shown() const {
    std::vector<ShownAdvert> list;
    // The pairs hold pointers to the two handles and their placements, so one loop serves both;
    // the banner is listed first.
    for (const auto& [object, place] :
         {std::pair{&bannerObject, &BannerPlace}, std::pair{&interstitialObject, &CardPlace}}) {
        if (*object && (*object)->activeSelf()) {
            list.push_back(placedAt(*place));
        }
    }
    return list;
}

void AdvertPlaceholders::showInterstitial() {
    if (engine::SceneObject* card = interstitial()) {
        // The time is reset before the card becomes active, so each showing gets the full
        // duration, and a call while the card is already up extends it.
        card->getComponent<HideAfter>()->restart(InterstitialSeconds);
        card->setActive(true);
    }
}

} // namespace orbtangle
