/*
 * Builds the level map page and the pieces it is populated with: level thumbs, path markers, the
 * you-are-here icon and the page lock. buildLevelPage() lays out the fixed art, captions and
 * buttons and stores references to them in the page's fields, but passes the repeated pieces on as
 * templates, so none of them exists when it returns. Each piece has a builder that creates a root
 * object with its component and hangs sprites and displays under it, placed relative to that root.
 * States such as locked or unlocked are prepared here as child objects and references, and
 * choosing between them is left to the components.
 */
#include "scene/LevelTemplates.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "core/display/anim/AnimRotation.h"
#include "core/display/anim/AnimUpDown.h"
#include "engine/core/Collider.h"
#include "pages/GameScoreScript.h"
#include "pages/LevelIcon.h"
#include "pages/LevelLock.h"
#include "pages/LevelPage.h"
#include "pages/LevelSelectThume.h"
#include "pages/SelectPointBase.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "scene/WindowTemplates.h"
#include "windows/MultipleView.h"

#include <string>

namespace scene {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::MovieClip;
using Corvel::Core::Display::SimpleButton;

namespace {

// Draw orders within the page layer, above the page's own art.
struct MapOrder {
    // Faces lie lowest and the lock highest. The glow stays below the marker, and both stay above
    // the numbers and stars of the thumb they point at.
    static constexpr int Face = 1;
    static constexpr int Mark = 3;
    static constexpr int Glow = 5;
    static constexpr int Marker = 6;
    static constexpr int Lock = 7;
};

constexpr float BottomRowY = 740;
constexpr float TitleY = 55;
constexpr float BestScoreY = 110;
// The two wide buttons share the bottom row with the arrows, so they stand smaller.
constexpr float WideButtonScale = 0.7f;
// The side of the thumb's press area in design pixels; pressable() turns it into world units.
constexpr float ThumbSide = 88;
constexpr float ScoreStripY = 60;
constexpr float MarkerTipBelowOrigin = 30;

SpriteOptions onPage(int order) {
    // The frame is left at its default, since the sprites built here use the first frame.
    return {.sortingLayer = std::string(PageLayer), .sortingOrder = order};
}

// The faces of a level spot: view 0 locked, view 1 unlocked.
windows::MultipleView& faces(engine::World& world, engine::SceneObject& spot, std::string_view locked,
                             std::string_view unlocked) {
    // The position in Objects is the view number, so the locked face must be added first. Both
    // sprites are created, and nothing here selects which of them is shown.
    auto& view = world.create("Face", &spot).addComponent<windows::MultipleView>();
    view.Objects.emplace_back(
        &makeSprite(world, "Locked", locked, &view.sceneObject(), onPage(MapOrder::Face)));
    view.Objects.emplace_back(
        &makeSprite(world, "Unlocked", unlocked, &view.sceneObject(), onPage(MapOrder::Face)));
    return view;
}

game::GameScoreScript& number(engine::World& world, std::string name, engine::SceneObject& parent,
                              const ScoreDisplayLayout& layout, engine::Vec2 flash) {
    // A template is made for each layout and used once. Naming, parenting and placing follow in
    // that order, so the position is applied to the display as a child of its parent.
    auto& display = scoreDisplayTemplate(layout).instantiate(world);
    display.sceneObject().setName(std::move(name));
    display.sceneObject().setParent(&parent, false);
    display.SetFlashPostion(flash.x, flash.y);
    return display;
}

ScoreDisplayLayout digits(std::string glyphs, int wei, float pitch, float scale) {
    // Sets the page layer and the mark order for the map's numbers, so they draw above the faces.
    // Alignment keeps its default unless the caller changes the returned layout.
    ScoreDisplayLayout layout;
    layout.Name = std::move(glyphs);
    layout.wei = wei;
    layout.numWidth = pitch;
    layout.Sale = scale;
    layout.SortName = std::string(PageLayer);
    layout.SortId = MapOrder::Mark;
    return layout;
}

MovieClip& star(engine::World& world, std::string name, engine::SceneObject& thumb, engine::Vec2 flash) {
    engine::SceneObject& object = makeSprite(world, std::move(name), "star", &thumb, onPage(MapOrder::Mark));
    object.setLocalScale({0.55f, 0.55f, 1});
    auto& clip = object.addComponent<MovieClip>();
    // The offset is counted in design pixels from the thumb's centre, with y growing downwards.
    clip.SetFlashPostion(flash.x, flash.y);
    // The thumb switches its stars on when its level is open.
    object.setActive(false);
    return clip;
}

void pressable(engine::SceneObject& object, float side) {
    // Collider sizes are in world units of 100 pixels: a side of 88 gives a box of 0.88 x 0.88.
    object.addComponent<engine::BoxCollider2D>().size = {side / 100, side / 100};
}

pages::LevelSelectThume& buildThumb(engine::World& world) {
    auto& thumb = world.create("LevelThume").addComponent<pages::LevelSelectThume>();
    // Everything below hangs under this object at offsets from its centre, so placing the thumb
    // places the whole group.
    engine::SceneObject& object = thumb.sceneObject();
    pressable(object, ThumbSide);
    thumb.BackGrooud_Obj = &faces(world, object, "level_thumb_locked", "level_thumb");
    thumb.levelNum = &number(world, "levelNum", object, digits("HighNum", 2, 0.24f, 0.6f), {0, -10});
    // The three stars form a shallow arc: the middle one stands 5 pixels lower than the outer two,
    // which lie 24 pixels to either side.
    thumb.star1 = &star(world, "star1", object, {-24, 22});
    thumb.star2 = &star(world, "star2", object, {0, 27});
    thumb.star3 = &star(world, "star3", object, {24, 22});
    // The score strip is centred 60 pixels below the thumb's centre, while the press area ends at
    // 44, so the middle of the strip lies outside the box and does not take presses.
    thumb.ScoreBG = &picture(world, "ScoreBG", "thumb_score_bg", &object, {0, ScoreStripY}, MapOrder::Face);
    thumb.ScoreNum =
        &number(world, "ScoreNum", object, digits("ScoreNum", 6, 0.11f, 0.36f), {0, ScoreStripY});
    auto& mark = picture(world, "slock", "thumb_lock", &object, {0, 0}, MapOrder::Mark);
    // The mark is built hidden and the thumb keeps the reference, so a thumb appears without it
    // until it is made visible.
    mark.setVisible(false);
    thumb.slock = &mark;
    return thumb;
}

pages::SelectPointBase& buildMarker(engine::World& world) {
    auto& marker = world.create("SelectPoint").addComponent<pages::SelectPointBase>();
    // A marker has the same two views as a thumb, but no collider is added, so it has no press
    // area of its own.
    marker.BackGrooud_Obj = &faces(world, marker.sceneObject(), "path_marker_locked", "path_marker");
    return marker;
}

pages::LevelIcon& buildIcon(engine::World& world) {
    auto& icon = world.create("YouIcon").addComponent<pages::LevelIcon>();
    // The icon stands 40 pixels above its thumb's centre; the tip comes down onto the thumb's face.
    auto& marker = makeSprite(world, "Marker", "you_are_here", &icon.sceneObject(), onPage(MapOrder::Marker))
                       .addComponent<Corvel::Core::Display::DisplayObject>();
    // With the icon 40 pixels above the thumb's centre and the tip 30 below the icon's origin, the
    // tip ends 10 pixels above that centre.
    marker.SetFlashPostion(0, MarkerTipBelowOrigin);
    engine::SceneObject& glow =
        makeSprite(world, "light", "you_are_here_glow", &icon.sceneObject(), onPage(MapOrder::Glow));
    glow.setLocalScale({0.6f, 0.6f, 1});
    // The rotation sits on the glow alone, so the marker in front of it does not turn. The glow's
    // place works out at 30 - 45 = -15, which is 15 pixels above the icon's origin.
    auto& spin = glow.addComponent<Corvel::Core::Display::Anim::AnimRotation>();
    // Behind the marker's head, 45 pixels above its tip.
    spin.SetFlashPostion(0, MarkerTipBelowOrigin - 45);
    icon.light = &spin;
    return icon;
}

pages::LevelLock& buildLock(engine::World& world) {
    auto& lock = world.create("PageLock").addComponent<pages::LevelLock>();
    lock.SetFlashPostion(ScreenCentre.x, ScreenCentre.y);
    engine::SceneObject& art =
        makeSprite(world, "LockArt", "lock", &lock.sceneObject(), onPage(MapOrder::Lock));
    // The up-and-down component belongs to the art, a child of the lock, so the position given to
    // the lock itself stays free of the animation.
    lock.MoveLock = &art.addComponent<Corvel::Core::Display::Anim::AnimUpDown>();
    return lock;
}

DisplayObjectContainer& holder(engine::World& world, std::string name, engine::SceneObject& page,
                               engine::Vec2 flash) {
    // An empty container at a fixed place. The page keeps the reference and the caption is filled
    // in elsewhere.
    return placed<DisplayObjectContainer>(world, std::move(name), &page, flash);
}

SimpleButton& wideButton(engine::World& world, std::string name, std::string_view face,
                         engine::SceneObject& page, float x) {
    auto& pressableButton = button<SimpleButton>(world, std::move(name), face, &page, {x, BottomRowY});
    // The scale applies to the button and its children. The captions of these buttons are placed
    // on the page instead, so they keep their full size.
    pressableButton.setScale(WideButtonScale);
    return pressableButton;
}

pages::LevelPage& buildLevelPage(engine::World& world) {
    auto& page = world.create("LevelPage").addComponent<pages::LevelPage>();
    engine::SceneObject& object = page.sceneObject();
    picture(world, "Background", "bg_level_map", &object, ScreenCentre, PageOrder::Background);
    picture(world, "TitleRibbon", "popup_row_title", &object, {ScreenCentre.x, TitleY}, PageOrder::Art);
    page.LevelTitleTxt = &holder(world, "LevelTitleTxt", object, {ScreenCentre.x, TitleY});
    page.YouHighTxt = &holder(world, "YouHighTxt", object, {190, BestScoreY});
    ScoreDisplayLayout best = digits("HighNum", 8, 0.2f, 0.45f);
    // Left alignment fixes the number's start at x 275, beside its caption at 190, so a longer
    // score extends to the right and not over the caption.
    best.align = "left";
    page.levelHighScore = &number(world, "levelHighScore", object, best, {275, BestScoreY});

    // The bottom row is symmetric about x 240: the arrows stand 190 pixels out, at 50 and 430, and
    // the wide buttons 75 pixels out, at 165 and 315.
    page.flipPrev = &button<SimpleButton>(world, "flipPrev", "btn_prev_page", &object, {50, BottomRowY});
    page.flipNext = &button<SimpleButton>(world, "flipNext", "btn_next_page", &object, {430, BottomRowY});
    page.BackButton = &wideButton(world, "BackButton", "btn_wide_alt", object, 165);
    // The caption is a sibling of its button, not a child, so its x must repeat the button's.
    // Changing one of the two 165s alone would pull them apart; the same holds for 315 below.
    page.BackTxt = &holder(world, "BackTxt", object, {165, BottomRowY});
    page.MoreButton = &wideButton(world, "MoreButton", "btn_wide", object, 315);
    page.MoreTxt = &holder(world, "MoreTxt", object, {315, BottomRowY});

    // The page gets templates because the number of thumbs and markers is not decided here.
    page.selectThume_link = levelThumbTemplate();
    page.selectPoint_link = pathMarkerTemplate();
    page.YouIcon_link = youAreHereTemplate();
    page.PageLock_link = pageLockTemplate();
    return page;
}

} // namespace

engine::Template<PageInterface> levelPageTemplate() {
    // The lambda converts the LevelPage reference to PageInterface. The templates below need no
    // such step, as their builders already return the promised type.
    return engine::Template<PageInterface>(
        [](engine::World& world) -> PageInterface& { return buildLevelPage(world); });
}

engine::Template<pages::LevelSelectThume> levelThumbTemplate() {
    return engine::Template<pages::LevelSelectThume>(&buildThumb);
}

engine::Template<pages::SelectPointBase> pathMarkerTemplate() {
    return engine::Template<pages::SelectPointBase>(&buildMarker);
}

engine::Template<pages::LevelIcon> youAreHereTemplate() {
    return engine::Template<pages::LevelIcon>(&buildIcon);
}

engine::Template<pages::LevelLock> pageLockTemplate() {
    return engine::Template<pages::LevelLock>(&buildLock);
}

} // namespace scene
