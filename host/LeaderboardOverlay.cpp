#include "host/LeaderboardOverlay.h"

#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "core/utils/ParamTable.h"
#include "data/GameConfig.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "pages/PageInterface.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "sound/SoundManage.h"

#include <functional>
#include <string>

namespace orbtangle {
namespace {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Fonts::ImageText;

// Above the pages, their windows, the advert places and the floating widget.
constexpr const char* OverlayLayer = "FlowAd";
constexpr int BackdropOrder = 200;
constexpr int PanelOrder = 201;
constexpr int ContentOrder = 202;

constexpr engine::Vec2 ScreenCentre{240, 400};
constexpr engine::Vec2 PanelScale{1.25f, 1.6f};
constexpr float TitleY = -168;
constexpr float FirstRowY = -118;
constexpr float RowPitch = 24;
constexpr float RankX = -120;
constexpr float NameX = -105;
constexpr float ScoreX = 125;
constexpr engine::Vec2 CloseAt{0, 168};
const engine::Color Gold{1.0f, 0.83f, 0.35f, 1};
const engine::Color Dim{0.02f, 0.01f, 0.08f, 0.62f};

// Every renderer under the object draws on the overlay's layer at `order`.
void raise(engine::SceneObject& object, int order) {
    if (auto* renderer = object.getComponent<engine::Renderer>()) {
        renderer->sortingLayerName = OverlayLayer;
        renderer->sortingOrder = order;
    }
    for (const auto& child : object.children()) {
        raise(*child, order);
    }
}

void tint(engine::SceneObject& object, engine::Color colour) {
    if (auto* renderer = object.getComponent<engine::Renderer>()) {
        renderer->mainMaterial().mainColor = colour;
    }
    for (const auto& child : object.children()) {
        tint(*child, colour);
    }
}

// An empty container at a Flash offset inside `parent`, in its display list.
DisplayObjectContainer& holderIn(DisplayObjectContainer& parent, std::string name, engine::Vec2 flash) {
    auto& holder =
        scene::placed<DisplayObjectContainer>(parent.world(), std::move(name), &parent.sceneObject(), flash);
    parent.addChild(&holder, true);
    return holder;
}

} // namespace

LeaderboardOverlay& LeaderboardOverlay::open(PageInterface& page, std::vector<LeaderboardSource*> from) {
    auto& overlay = page.world().create("LeaderboardOverlay").addComponent<LeaderboardOverlay>();
    overlay.sources = std::move(from);
    overlay.SetFlashPostion(ScreenCentre.x, ScreenCentre.y);
    page.addChild(&overlay, true);
    overlay.build();
    for (LeaderboardSource* source : overlay.sources) {
        source->refresh();
    }
    overlay.onUpdate();
    return overlay;
}

void LeaderboardOverlay::build() {
    engine::World& w = world();
    engine::SceneObject& root = sceneObject();

    engine::SceneObject& backdrop = w.create("Backdrop", &root);
    auto& shade = backdrop.addComponent<engine::SpriteRenderer>();
    shade.size = engine::Vec2{48, 80};
    shade.mainMaterial().mainColor = Dim;
    // Presses anywhere on the screen stop here, not on the page below.
    backdrop.addComponent<engine::BoxCollider2D>().size = engine::Vec2{48, 80};
    raise(backdrop, BackdropOrder);

    engine::SceneObject& panel = scene::makeSprite(w, "Panel", "popup_panel", &root);
    panel.setLocalScale({PanelScale.x, PanelScale.y, 1});
    raise(panel, PanelOrder);

    writeCaption(holderIn(*this, "Title", {0, TitleY}), "font1", Title, ImageText::alignCenter, true);
    rowHolder = &holderIn(*this, "Rows", {});

    auto& closer =
        scene::button<Corvel::Core::Display::SimpleButton>(w, "Close", "btn_close", &root, CloseAt);
    raise(closer.sceneObject(), ContentOrder);
    CloseButton = &closer;
    closer.addEventListener(
        Corvel::Core::Events::MouseEvent::MOUSE_UP,
        Corvel::Core::Events::EventHandlerFunction::bind(this, &LeaderboardOverlay::close));
}

std::optional<std::vector<LeaderboardEntry>> LeaderboardOverlay::wanted() const {
    for (const LeaderboardSource* source : sources) {
        if (auto rows = source->entries(); rows && !rows->empty()) {
            return rows;
        }
    }
    return std::nullopt;
}

void LeaderboardOverlay::onUpdate() {
    DisplayObjectContainer::onUpdate();
    std::vector<LeaderboardEntry> entries = wanted().value_or(std::vector<LeaderboardEntry>{});
    if (entries.size() > ShownRows) {
        entries.resize(ShownRows);
    }
    if (!shownOnce || entries != shownRows) {
        showRows(entries);
    }
}

void LeaderboardOverlay::showRows(const std::vector<LeaderboardEntry>& entries) {
    shownOnce = true;
    shownRows = entries;
    DisplayObjectContainer* holder = rowHolder.get();
    if (!holder) {
        return;
    }
    holder->removeAllChild(true);
    if (entries.empty()) {
        writeCaption(holderIn(*holder, "Empty", {0, FirstRowY}), "font2", NoScores, ImageText::alignCenter,
                     false);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LeaderboardEntry& entry = entries[i];
        const float y = FirstRowY + RowPitch * static_cast<float>(i);
        writeCaption(holderIn(*holder, "Rank", {RankX, y}), "font2", std::to_string(entry.rank) + ".",
                     ImageText::alignRight, entry.you);
        writeCaption(holderIn(*holder, "Name", {NameX, y}), "font2", entry.name, ImageText::alignLeft,
                     entry.you);
        writeCaption(holderIn(*holder, "Score", {ScoreX, y}), "font2", std::to_string(entry.score),
                     ImageText::alignRight, entry.you);
    }
}

void LeaderboardOverlay::writeCaption(DisplayObjectContainer& holder, const std::string& font,
                                      const std::string& text, std::int32_t align, bool gold) {
    Corvel::Core::Display::Stage* stageNow = stage();
    engine::SceneObject* copy = stageNow ? stageNow->GetInstantiateObject("Font") : nullptr;
    auto* caption = copy ? copy->getComponent<ImageText>() : nullptr;
    if (!caption) {
        return;
    }
    holder.addChild(caption, true);
    caption->Init(font, text,
                  Corvel::Core::Utils::paramTable({{"offY", -14.0f},
                                                   {"fontWidth", font == "font1" ? 17.0f : 15.0f},
                                                   {"sortLayer", OverlayLayer},
                                                   {"sortId", ContentOrder},
                                                   {"rowWidth", 1000.0f},
                                                   {"align", align}}));
    if (gold) {
        tint(caption->sceneObject(), Gold);
    }
}

void LeaderboardOverlay::close() {
    if (deleted()) {
        return;
    }
    Corvel::Core::Display::Stage* stageNow = stage();
    if (auto* effects = stageNow ? stageNow->Sound.get() : nullptr) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
    Dispose();
}

} // namespace orbtangle
