/*
 * Builds the game page, the board's cells and effect clips, and the four in-game windows, each
 * handed out as a template around a function that takes the world. buildGamePage() lays out the
 * heads-up display first, storing every display, button and label it makes in a field of the page.
 * It then fills the page's link fields with templates, so that cells, effects and windows are made
 * later, when those are instantiated. The windows share one scheme: a panel at the screen's
 * centre, with buttons and caption holders placed as its children.
 */
#include "scene/GameTemplates.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/MovieClip.h"
#include "core/display/SimpleButton.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameMission.h"
#include "game/LevelChear.h"
#include "game/MainPage.h"
#include "game/Nomorewin.h"
#include "game/PausedWin.h"
#include "game/TimeOutWin.h"
#include "game/gelenSatis.h"
#include "game/missionTxt.h"
#include "pages/GameScoreScript.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "scene/WindowTemplates.h"

#include <string>

namespace scene {

using Corvel::Core::Display::DisplayObject;
using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::MovieClip;
using Corvel::Core::Display::SimpleButton;

namespace {

// Shared by the window panels, the button faces and the bonus digits, so their draw orders are
// compared with each other and not with those of the page.
constexpr std::string_view WindowLayer = "win";

// Draw orders on the page layer, above the background and the HUD art of PageOrder.
struct GameOrder {
    // Bursts draw over the faces and the blast over both; a new board effect needs an order that
    // fits between these.
    static constexpr int Cell = 4;
    static constexpr int Burst = 6;
    static constexpr int Blast = 7;
};

// Draw orders within a window.
struct WindowOrder {
    // The bonus digits of buildLevelChear() use order 3, above both of these.
    static constexpr int Panel = 1;
    static constexpr int ButtonFace = 2;
};

// Where things stand on the page, in design pixels.
constexpr engine::Vec2 ScoreAt{90, 40};
constexpr engine::Vec2 LevelAt{240, 40};
constexpr engine::Vec2 PauseAt{420, 40};
// The middle of the meter. Frame and target label stand here, while the bar itself starts half a
// mask width further left.
constexpr engine::Vec2 ProgressAt{180, 96};
// The banner's right tail ends 4 pixels inside the stage.
constexpr engine::Vec2 BannerAt{384, 96};
constexpr engine::Vec2 SoundAt{52, 752};
constexpr engine::Vec2 ClockAt{240, 752};
// The labels sit on the top rims of their boxes; the target on the meter's bar.
constexpr float LabelY = 13;
// The score and both clock displays use ScorePitch; the level and the time bonus use LevelPitch
// together with LevelScale.
constexpr float ScorePitch = 0.22f;
constexpr float LevelPitch = 0.26f;
constexpr float LevelScale = 0.8f;
constexpr float SoundPlateScale = 0.75f;
constexpr float WindowCaptionScale = 1.45f;
// The clock is built showing 1 minute and 30 seconds.
constexpr int StartMinutes = 1;
constexpr int StartSeconds = 30;

// Returns the new component, not its object. With a null parent the object is created without one,
// which is how the windows and cells start.
template <class T>
T& component(engine::World& world, std::string name, engine::SceneObject* parent = nullptr) {
    return world.create(std::move(name), parent).addComponent<T>();
}

// Frames count from 1, so the default is the first frame of a sheet.
SpriteOptions onLayer(std::string_view layer, int order, int frame = 1) {
    return {.frame = frame, .sortingLayer = std::string(layer), .sortingOrder = order};
}

// The object must already carry a SpriteRenderer: the pointer is dereferenced without a check. The
// callers here pass objects fresh from makeSprite().
engine::SpriteRenderer& rendererOf(engine::SceneObject& object) {
    return *object.getComponent<engine::SpriteRenderer>();
}

// A number display standing at a Flash position of the page.
game::GameScoreScript& numberDisplay(engine::World& world, std::string name, engine::SceneObject& parent,
                                     engine::Vec2 at, const ScoreDisplayLayout& layout) {
    // The layout is complete before the template runs; name, parent and place are applied to the
    // finished display, with the position last so that it is set under the final parent.
    auto& display = scoreDisplayTemplate(layout).instantiate(world);
    display.sceneObject().setName(std::move(name));
    display.sceneObject().setParent(&parent, false);
    display.SetFlashPostion(at.x, at.y);
    return display;
}

// Fills only the fields all displays need. Callers change the returned copy for scale, alignment,
// effect or starting value before passing it on.
ScoreDisplayLayout digits(std::string glyphs, int wei, float pitch, std::string_view layer, int order) {
    ScoreDisplayLayout layout;
    layout.Name = std::move(glyphs);
    layout.wei = wei;
    layout.numWidth = pitch;
    layout.SortName = std::string(layer);
    layout.SortId = order;
    return layout;
}

// --- the board ---------------------------------------------------------------------------------------

// A face is clipped to the board area, like everything the board holds.
engine::Template<DisplayObject> faceTemplate(int frame) {
    // The frame number is captured by value because the template runs after this call has
    // returned. It also picks the picture: frame 3 gives "bubble_3".
    return engine::Template<DisplayObject>([frame](engine::World& world) -> DisplayObject& {
        // Made without a parent or a position; both are left to the code that instantiates the
        // face.
        auto& object = makeSprite(world, "face", "bubble_" + std::to_string(frame), nullptr,
                                  onLayer(PageLayer, GameOrder::Cell));
        rendererOf(object).maskInteraction = engine::MaskInteraction::VisibleInsideMask;
        return object.addComponent<DisplayObject>();
    });
}

// A sprite-sheet clip over the board, clipped to it like everything the board holds.
engine::Template<MovieClip> effectTemplate(std::string name, std::string image, int order) {
    // Name, image and order are copied into the function, so the template does not depend on the
    // caller's strings staying alive.
    return engine::Template<MovieClip>([name, image, order](engine::World& world) -> MovieClip& {
        auto& object = makeSprite(world, name, image, nullptr, onLayer(PageLayer, order));
        rendererOf(object).maskInteraction = engine::MaskInteraction::VisibleInsideMask;
        return object.addComponent<MovieClip>();
    });
}

// --- the heads-up display ------------------------------------------------------------------------------

void addScoreAndLevel(engine::World& world, game::MainPage& page) {
    // Each plate goes in at the Art order and its digits at the Caption order at the same point,
    // so number and plate move together when ScoreAt or LevelAt changes.
    engine::SceneObject& object = page.sceneObject();
    picture(world, "ScorePlate", "hud_plate", &object, ScoreAt, PageOrder::Art);
    ScoreDisplayLayout score = digits("ScoreNum", 7, ScorePitch, PageLayer, PageOrder::Caption);
    score.effect = ScoreDisplayLayout::Effect::Counting;
    page.ScoreNum = &numberDisplay(world, "ScoreNum", object, ScoreAt, score);

    picture(world, "LevelPlate", "hud_plate", &object, LevelAt, PageOrder::Art);
    ScoreDisplayLayout level = digits("HighNum", 1, LevelPitch, PageLayer, PageOrder::Caption);
    level.Sale = LevelScale;
    // The level display starts at 1, the first level, until another value is set.
    level.currentScore = 1;
    level.effect = ScoreDisplayLayout::Effect::Pulsing;
    page.LevelNum = &numberDisplay(world, "LevelNum", object, LevelAt, level);

    page.PausedButton = &button<SimpleButton>(world, "PausedButton", "btn_pause", &object, PauseAt);
    // The labels take their x from the plate and their y from LabelY: the score's stands at (90,
    // 13), 27 pixels above its plate's centre at (90, 40).
    page.ScoreLabel = &placed<DisplayObjectContainer>(world, "ScoreLabel", &object, {ScoreAt.x, LabelY});
    page.LevelLabel = &placed<DisplayObjectContainer>(world, "LevelLabel", &object, {LevelAt.x, LabelY});
}

// The bar's picture has its origin at its left end, where its mask is anchored.
void addProgress(engine::World& world, game::MainPage& page) {
    engine::SceneObject& object = page.sceneObject();
    picture(world, "ProgressFrame", "progress_frame", &object, ProgressAt, PageOrder::Art);
    // ProgressAt is the middle of the meter, so half the mask's width is taken off to reach its
    // left end. A mask 200 wide would put the origin at 180 - 100 = 80.
    auto& bar = placed<game::GameMission>(world, "GameMission", &object,
                                          {ProgressAt.x - game::GameMission::maskWidth / 2, ProgressAt.y});
    // From here on the name picture means this object and hides the picture() helper for the rest
    // of the function.
    auto& picture = makeSprite(world, "timebar", "progress_bar", &bar.sceneObject(),
                               onLayer(PageLayer, PageOrder::ButtonFace));
    auto& renderer = rendererOf(picture);
    // Left end, half height: the picture extends to the right from the origin of the GameMission
    // object and stays centred on its line.
    renderer.pivot = {0, 0.5f};
    renderer.maskInteraction = engine::MaskInteraction::VisibleInsideMask;
    bar.timebar = &picture.addComponent<DisplayObject>();
    page.GameMission_Object = &bar;
    // Placed at the meter's middle, not at the bar's origin, and a child of the page, so it does
    // not follow the bar's object.
    page.TargetLabel = &placed<DisplayObjectContainer>(world, "TargetLabel", &object, ProgressAt);

    auto& banner = placed<game::missionTxt>(world, "mission_mc", &object, BannerAt);
    // The picture is a child of the banner, so it follows when the banner's object moves.
    makeSprite(world, "mission_banner", "mission_banner", &banner.sceneObject(),
               onLayer(PageLayer, PageOrder::ButtonFace));
    page.mission_mc = &banner;
}

// The colon of the clock, a glyph of the display face.
void addClockColon(engine::World& world, engine::SceneObject& parent) {
    // The font's character string gives the glyph's place in the sheet, so the colon is found by
    // searching rather than by a fixed frame.
    const FontInfo* font = Art::shared().font("font1");
    // A missing font and a font without a colon both end as npos, so the one test below covers
    // them; the clock is then built without a colon.
    const std::size_t index = font ? font->fontMode.find(':') : std::string::npos;
    if (index == std::string::npos) {
        return;
    }
    // String positions count from 0 and frames from 1, hence the added one: a colon at position 10
    // is frame 11.
    auto& colon = makeSprite(world, "ClockColon", "font1", &parent,
                             onLayer(PageLayer, PageOrder::Caption, static_cast<int>(index) + 1));
    // Relative to the clock plate. At the 0.01 units per design pixel used in windowButton(), this
    // is 11 pixels left of its centre, x = 229, between the minutes at 212 and the seconds at 259.
    colon.setLocalPosition({-0.11f, 0.02f, 0});
}

void addSoundAndClock(engine::World& world, game::MainPage& page) {
    engine::SceneObject& object = page.sceneObject();
    // The switch is put together by hand because its plate is a scaled picture on a child object,
    // while the button itself stays at scale 1.
    auto& sound = placed<SimpleButton>(world, "SoundButton", &object, SoundAt);
    auto& plate = makeSprite(world, "face", "popup_image_frame", &sound.sceneObject(),
                             onLayer(PageLayer, PageOrder::ButtonFace));
    plate.setLocalScale({SoundPlateScale, SoundPlateScale, 1});
    // The collider sits on the unscaled button, so the plate's scale has to be multiplied in: a
    // plate drawn 1 unit wide gets a press area 0.75 wide. Both use SoundPlateScale and so stay
    // equal.
    const engine::Vec2 plateSize = rendererOf(plate).drawnSize() * SoundPlateScale;
    sound.sceneObject().addComponent<engine::BoxCollider2D>().size = plateSize;
    page.SoundButton = &sound;
    // The icon is a child of the page, not of the button, and only shares its position; moving or
    // hiding the button does not affect it.
    page.SoundMc = &placed<MovieClip>(world, "SoundMc", &object, SoundAt);
    showImage(page.SoundMc->sceneObject().addComponent<engine::SpriteRenderer>(), "sound_icon");

    auto& clock = picture(world, "ClockPlate", "hud_plate", &object, ClockAt, PageOrder::Art);
    addClockColon(world, clock.sceneObject());
    ScoreDisplayLayout minutes = digits("ScoreNum", 1, ScorePitch, PageLayer, PageOrder::Caption);
    minutes.currentScore = StartMinutes;
    // The two displays are placed by offsets from ClockAt, so moving the clock takes plate, colon
    // and digits along.
    page.MinNum = &numberDisplay(world, "MinNum", object, {ClockAt.x - 28, ClockAt.y}, minutes);
    ScoreDisplayLayout seconds = digits("ScoreNum", 2, ScorePitch, PageLayer, PageOrder::Caption);
    seconds.showAll = true;
    seconds.currentScore = StartSeconds;
    page.SecNum = &numberDisplay(world, "SecNum", object, {ClockAt.x + 19, ClockAt.y}, seconds);
}

// The helpers store into fields of the page, so the page component has to exist before they run.
// The links at the end hold templates only; no cell, effect or window is created here.
game::MainPage& buildGamePage(engine::World& world) {
    auto& page = world.create("GamePage").addComponent<game::MainPage>();
    engine::SceneObject& object = page.sceneObject();
    picture(world, "Background", "bg_game", &object, ScreenCentre, PageOrder::Background);
    addScoreAndLevel(world, page);
    addProgress(world, page);
    addSoundAndClock(world, page);
    // Hidden from the start; whatever code uses this holder has to make it visible.
    auto& holder = component<DisplayObjectContainer>(world, "MaskBackGround", &object);
    holder.setVisible(false);
    page.MaskBackGround = &holder;
    page.gelenSatis_link = cellTemplate();
    page.ExpMc_link = burstTemplate();
    page.BlastMc_link = effectTemplate("BlastMc", "blast", GameOrder::Blast);
    page.LevelChear_link = levelChearTemplate();
    page.Nomorewin_link = nomorewinTemplate();
    page.PausedWin_link = pausedWinTemplate();
    page.TimeOutWin_link = timeOutWinTemplate();
    return page;
}

// --- the windows -----------------------------------------------------------------------------------------

// Windows open at the centre of the screen; their art and buttons are offsets from it.
template <class Window>
Window& windowWithPanel(engine::World& world, std::string name, std::string_view panel) {
    // The window has no parent, so its position is that of the screen's centre. The panel is its
    // child at the lowest window order, leaving the orders above for buttons and digits.
    auto& window = component<Window>(world, std::move(name));
    window.SetFlashPostion(ScreenCentre.x, ScreenCentre.y);
    makeSprite(world, "panel", panel, &window.sceneObject(), onLayer(WindowLayer, WindowOrder::Panel));
    return window;
}

// A button on the window layer whose face is a three-frame sheet, with its caption holder.
SimpleButton& windowButton(engine::World& world, std::string name, std::string_view face,
                           engine::SceneObject& window, engine::Vec2 offset,
                           engine::Ref<DisplayObjectContainer>& caption) {
    auto& pressable = placed<SimpleButton>(world, std::move(name), &window, offset);
    auto& faceClip = makeSprite(world, "face", face, &pressable.sceneObject(),
                                onLayer(WindowLayer, WindowOrder::ButtonFace))
                         .addComponent<MovieClip>();
    // The button gets the clip itself and, below, the number of columns in its sheet; a face with
    // three frames in one row gives 3.
    pressable._button_display = &faceClip;
    const ImageInfo* info = Art::shared().image(face);
    pressable._button_movie_col = info ? info->cols : 1;
    // Design pixels become world units at 0.01 each: a frame 300 pixels wide gives a collider 3
    // units wide. Without image information the button still gets a collider of one unit square.
    pressable.sceneObject().addComponent<engine::BoxCollider2D>().size =
        info ? info->frameDesignSize() * 0.01f : engine::Vec2{1, 1};
    // Caption refers to a field of the window, such as NextTxt, so this assignment is what
    // connects the text holder to the window. It must come before the scaling below, which goes
    // through that field.
    caption = &placed<DisplayObjectContainer>(world, "Caption", &pressable.sceneObject());
    // The body face is small; on these big buttons its captions stand as tall as the menu's.
    caption->setScale(WindowCaptionScale);
    return pressable;
}

DisplayObjectContainer& captionAt(engine::World& world, std::string name, engine::SceneObject& window,
                                  engine::Vec2 offset) {
    return placed<DisplayObjectContainer>(world, std::move(name), &window, offset);
}

game::LevelChear& buildLevelChear(engine::World& world) {
    auto& window = windowWithPanel<game::LevelChear>(world, "LevelChear", "win_level_cleared");
    engine::SceneObject& object = window.sceneObject();
    window.BounsTxt = &captionAt(world, "BounsTxt", object, {-50, -70});
    ScoreDisplayLayout bonus = digits("HighNum", 5, LevelPitch, WindowLayer, 3);
    bonus.Sale = LevelScale;
    // Left alignment lets a longer bonus grow to the right, away from its label at x = -50 on the
    // same row.
    bonus.align = "left";
    window.TimeBounsNum = &numberDisplay(world, "TimeBounsNum", object, {25, -70}, bonus);
    // Offsets count downwards from the window's centre: this button stands 40 pixels below it and
    // the next one 80 pixels further down.
    window.Next = &windowButton(world, "Next", "btn_wide", object, {0, 40}, window.NextTxt);
    window.Rank = &windowButton(world, "Rank", "btn_wide_alt", object, {0, 120}, window.RankTxt);
    return window;
}

game::PausedWin& buildPausedWin(engine::World& world) {
    auto& window = windowWithPanel<game::PausedWin>(world, "PausedWin", "win_paused");
    engine::SceneObject& object = window.sceneObject();
    window.ShowMoreTxt = &captionAt(world, "ShowMoreTxt", object, {0, -140});
    // The three buttons are 85 pixels apart, at -50, 35 and 120; a further one needs the rows
    // moved or a taller panel.
    window.Resume = &windowButton(world, "Resume", "btn_wide", object, {0, -50}, window.ResumeTxt);
    window.Rank = &windowButton(world, "Rank", "btn_wide_alt", object, {0, 35}, window.RankTxt);
    window.Menu = &windowButton(world, "Menu", "btn_wide_alt", object, {0, 120}, window.MenuTxt);
    return window;
}

game::TimeOutWin& buildTimeOutWin(engine::World& world) {
    auto& window = windowWithPanel<game::TimeOutWin>(world, "TimeOutWin", "win_time_out");
    engine::SceneObject& object = window.sceneObject();
    window.ShowMoreTxt = &captionAt(world, "ShowMoreTxt", object, {0, -50});
    window.Again = &windowButton(world, "Again", "btn_wide", object, {0, 30}, window.AgainTxt);
    window.Back = &windowButton(world, "Back", "btn_wide_alt", object, {0, 110}, window.BackTxt);
    return window;
}

// T is deduced from the builder, so the template's type is exactly what the builder returns. Only
// a plain function pointer is captured, which stays valid for the whole program.
template <class T> engine::Template<T> templateOf(T& (*build)(engine::World&)) {
    return engine::Template<T>([build](engine::World& world) -> T& { return build(world); });
}

} // namespace

engine::Template<PageInterface> gamePageTemplate() {
    // Not templateOf(): that would give a template of MainPage, while the caller needs one of
    // PageInterface. The lambda's return type does the conversion.
    return engine::Template<PageInterface>(
        [](engine::World& world) -> PageInterface& { return buildGamePage(world); });
}

engine::Template<game::gelenSatis> cellTemplate() {
    return engine::Template<game::gelenSatis>([](engine::World& world) -> game::gelenSatis& {
        auto& cell = component<game::gelenSatis>(world, "gelenSatis");
        // Faces are numbered from 1 but stored from 0, so Gelens_link[n - 1] makes "bubble_n".
        // Changing the order of this loop would change which picture a face number shows.
        for (int frame = 1; frame <= game::rules::TotalFrames; ++frame) {
            cell.Gelens_link.push_back(faceTemplate(frame));
        }
        return cell;
    });
}

engine::Template<MovieClip> burstTemplate() {
    return effectTemplate("ExpMc", "burst", GameOrder::Burst);
}

engine::Template<game::LevelChear> levelChearTemplate() {
    return templateOf(&buildLevelChear);
}

engine::Template<game::Nomorewin> nomorewinTemplate() {
    return engine::Template<game::Nomorewin>([](engine::World& world) -> game::Nomorewin& {
        // This window is only its panel, with no buttons or captions to connect, so it needs no
        // build function of its own.
        return windowWithPanel<game::Nomorewin>(world, "Nomorewin", "win_no_more_moves");
    });
}

engine::Template<game::PausedWin> pausedWinTemplate() {
    return templateOf(&buildPausedWin);
}

engine::Template<game::TimeOutWin> timeOutWinTemplate() {
    return templateOf(&buildTimeOutWin);
}

} // namespace scene
