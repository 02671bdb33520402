#include "host/LeaderboardOverlay.h"

#include "core/display/Stage.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "host/OverlayArt.h"
#include "host/PlayerName.h"
#include "pages/PageInterface.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "sound/SoundManage.h"

#include <string>

using data::GameConfig;
using data::GameData;

namespace orbtangle {
namespace {

using Corvel::Core::Fonts::ImageText;

constexpr engine::Vec2 ScreenCentre{240, 400};
constexpr engine::Vec2 PanelScale{1.25f, 2.0f};
constexpr float TitleY = -205;
constexpr float FirstRowY = -158;
constexpr float RowPitch = 24;
// The player's own row below the top rows stands apart from them.
constexpr float OwnRowGap = 10;
constexpr float RankX = -120;
constexpr float NameX = -105;
constexpr float ScoreX = 125;
constexpr engine::Vec2 NameAt{0, 152};
constexpr engine::Vec2 CloseAt{0, 232};
const engine::Color Dim{0.02f, 0.01f, 0.08f, 0.62f};

std::string shownName(const LeaderboardEntry& entry) {
    const std::string name = drawableName(entry.name);
    return entry.you && entry.name != LocalLeaderboard::PlayerName ? name + LeaderboardOverlay::YouMark
                                                                   : name;
}

} // namespace

LeaderboardOverlay& LeaderboardOverlay::open(PageInterface& page, LeaderboardSource& ranking,
                                             const LocalLeaderboard& local) {
    auto& overlay = page.world().create("LeaderboardOverlay").addComponent<LeaderboardOverlay>();
    overlay.ranking = &ranking;
    overlay.local = &local;
    overlay.uploadsSeen = GameData::getInstance().acknowledgedUploads;
    overlay.SetFlashPostion(ScreenCentre.x, ScreenCentre.y);
    page.addChild(&overlay, true);
    overlay.build();
    ranking.refresh();
    overlay.onUpdate();
    return overlay;
}

void LeaderboardOverlay::build() {
    engine::World& w = world();
    engine::SceneObject& root = sceneObject();

    engine::SceneObject& backdrop = w.create("Backdrop", &root);
    overlay::fill(backdrop, {4800, 8000}, Dim, overlay::BackdropOrder);
    // Presses anywhere on the screen stop here, not on the page below.
    backdrop.addComponent<engine::BoxCollider2D>().size = engine::Vec2{48, 80};

    engine::SceneObject& panel = scene::makeSprite(w, "Panel", "popup_panel", &root);
    panel.setLocalScale({PanelScale.x, PanelScale.y, 1});
    overlay::raise(panel, overlay::PanelOrder);

    overlay::caption(overlay::holderIn(*this, "Title", {0, TitleY}), Title,
                     {.font = "font1", .colour = overlay::Gold});
    rowHolder = &overlay::holderIn(*this, "Rows", {});

    auto& name = scene::placed<NameField>(w, "Name", &root, NameAt);
    addChild(&name, true);
    name.build();
    NameBox = &name;

    auto& closer =
        scene::button<Corvel::Core::Display::SimpleButton>(w, "Close", "btn_close", &root, CloseAt);
    overlay::raise(closer.sceneObject(), overlay::ContentOrder);
    closer.addEventListener(
        Corvel::Core::Events::MouseEvent::MOUSE_UP,
        Corvel::Core::Events::EventHandlerFunction::bind(this, &LeaderboardOverlay::close));
    CloseButton = &closer;
}

NameField* LeaderboardOverlay::editedName() const {
    NameField* field = NameBox.get();
    return field && field->editing() ? field : nullptr;
}

// The server's ranking with the player's newest best in it, or the local list.
std::vector<LeaderboardEntry> LeaderboardOverlay::wanted() const {
    return ranking->entries().value_or(local->entries().value_or(std::vector<LeaderboardEntry>{}));
}

void LeaderboardOverlay::onUpdate() {
    DisplayObjectContainer::onUpdate();
    // A best the server has just stored belongs in its ranking now.
    if (const int uploads = GameData::getInstance().acknowledgedUploads; uploads != uploadsSeen) {
        uploadsSeen = uploads;
        ranking->refresh();
    }
    const std::vector<LeaderboardEntry> entries = wanted();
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
        overlay::caption(overlay::holderIn(*holder, "Empty", {0, FirstRowY}), NoScores, {});
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const float gap = i >= ShownRows ? OwnRowGap : 0;
        showRow(entries[i], FirstRowY + RowPitch * static_cast<float>(i) + gap);
    }
}

void LeaderboardOverlay::showRow(const LeaderboardEntry& entry, float y) {
    DisplayObjectContainer& holder = *rowHolder.get();
    const engine::Color colour = entry.you ? overlay::Gold : engine::Color{1, 1, 1, 1};
    overlay::caption(overlay::holderIn(holder, "Rank", {RankX, y}), std::to_string(entry.rank) + ".",
                     {.align = ImageText::alignRight, .colour = colour});
    overlay::caption(overlay::holderIn(holder, "Name", {NameX, y}), shownName(entry),
                     {.align = ImageText::alignLeft, .colour = colour});
    overlay::caption(overlay::holderIn(holder, "Score", {ScoreX, y}), std::to_string(entry.score),
                     {.align = ImageText::alignRight, .colour = colour});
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
