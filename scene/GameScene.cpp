/*
 * Assembles the running game's scene in code: sorting layers, camera with its frame bars,
 * promotional widget, sound managers and finally the stage. Most of what the stage shows later is
 * not built here but handed over as templates, small functions that create an object in a world
 * when they are instantiated. buildGameScene sets the order of the steps, and setStageTemplates
 * fills the stage's slots, including its game part and the factory for its page manager. The world
 * holds the created objects; the returned reference is to the stage component.
 */
#include "scene/GameScene.h"

#include "core/display/GameStage.h"
#include "core/display/Graphics.h"
#include "core/display/GraphicsLine.h"
#include "core/display/ScreenAdaptation.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "pages/PageEffectsManager.h"
#include "pages/PageInterface.h"
#include "platform/StageGameData.h"
#include "promotion/FlowAds.h"
#include "scene/Art.h"
#include "scene/GameTemplates.h"
#include "scene/LevelTemplates.h"
#include "scene/PageTemplates.h"
#include "scene/PromotionTemplates.h"
#include "scene/TextTemplate.h"
#include "scene/WindowTemplates.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"
#include "windows/Popup.h"
#include "windows/Tip.h"
#include "windows/UHttpFileReader.h"
#include "windows/UpdateView.h"

using platform::StageGameData;
using sound::MusicManage;
using sound::SoundManage;

namespace scene {

using Corvel::Core::Display::DisplayObject;
using Corvel::Core::Display::GameStage;
using Corvel::Core::Display::Graphics;
using Corvel::Core::Display::GraphicsLine;
using Corvel::Core::Display::ScreenAdaptation;

namespace {

// The camera looks at the centre of the design area from in front of it.
constexpr engine::Vec3 CameraAt{0, 0, -10};
// Half the design height and the design aspect, in engine units.
constexpr float DesignHalfHeight = 4.0f;
// This is 480 / 800; with a half height of 4 units the camera sees 4.8 by 8 units, the design
// stage at 100 pixels to a unit.
constexpr float DesignAspect = 0.6f;
// The frame bars wait just outside the design area, above and below.
constexpr float FrameBarOffset = 5.0f;

template <class T> engine::Template<T> componentOnObject(std::string name) {
    return engine::Template<T>(
        [name](engine::World& world) -> T& { return world.create(name).addComponent<T>(); });
}

engine::Template<engine::LineRenderer> lineTemplate() {
    return componentOnObject<engine::LineRenderer>("Line");
}

// A Graphics object makes its own parts as it draws, so it carries templates too: one for plain
// lines, one for GraphicsLine objects, which in turn need the line template, and one for mesh
// faces.
engine::Template<Graphics> graphicsTemplate() {
    return engine::Template<Graphics>([](engine::World& world) -> Graphics& {
        auto& graphics = world.create("Graphics").addComponent<Graphics>();
        graphics.lineRenderer_link = lineTemplate();
        graphics.GraphicsLine_link =
            engine::Template<GraphicsLine>([](engine::World& inWorld) -> GraphicsLine& {
                auto& line = inWorld.create("GraphicsLine").addComponent<GraphicsLine>();
                line.lineRenderer_link = lineTemplate();
                return line;
            });
        graphics.EmptyQuat_Link = componentOnObject<engine::MeshRenderer>("Face");
        return graphics;
    });
}

template <class Manager> Manager& soundManager(engine::World& world, std::string name) {
    return world.create(std::move(name)).addComponent<Manager>();
}

engine::Template<engine::SceneObject> emptyObjectTemplate() {
    return engine::Template<engine::SceneObject>(
        [](engine::World& world) -> engine::SceneObject& { return world.create("GameObject"); });
}

} // namespace

void buildCamera(engine::World& world) {
    engine::SceneObject& object = world.create("Main Camera");
    object.setLocalPosition(CameraAt);
    auto& camera = object.addComponent<engine::Camera>();
    camera.orthographicSize = DesignHalfHeight;
    camera.aspect = DesignAspect;
    auto& adaptation = object.addComponent<ScreenAdaptation>();
    // The adaptation component keeps pointers to both bars, which are root objects rather than
    // children of the camera. Their centres lie 5 units from the middle, while the design area
    // ends at 4.
    adaptation.Kuang_Top = &makeSprite(world, "Kuang_Top", "frame_bar_top", nullptr,
                                       {.sortingLayer = "FlowAd", .sortingOrder = 10});
    adaptation.Kuang_Top->setLocalPosition({0, FrameBarOffset, 0});
    adaptation.Kuang_Buttom = &makeSprite(world, "Kuang_Buttom", "frame_bar_bottom", nullptr,
                                          {.sortingLayer = "FlowAd", .sortingOrder = 10});
    adaptation.Kuang_Buttom->setLocalPosition({0, -FrameBarOffset, 0});
}

const std::vector<std::string>& sortingLayers() {
    // The order matters, as it decides which layer covers which: pages first, windows above them
    // and the widget's layer on top. buildGameScene puts "Default" in front of these.
    static const std::vector<std::string> layers{"GroundLayer", "win", "winAd", "FlowAd"};
    return layers;
}

std::vector<engine::Template<PageInterface>> pageTemplates() {
    // A template's position is its page index. The empty one holds index 4, so that the help page
    // stays at index 5; taking it out would shift the help page.
    return {menuPageTemplate(),
            levelPageTemplate(),
            gamePageTemplate(),
            highPageTemplate(),
            engine::Template<PageInterface>{},
            helpPageTemplate()};
}

engine::Template<DisplayObject> flowAdsTemplate() {
    // Wraps the widget's own template so that callers can handle it as a plain DisplayObject.
    return engine::Template<DisplayObject>(
        [](engine::World& world) -> DisplayObject& { return flowAdsWidgetTemplate().instantiate(world); });
}

GameStage& buildGameScene(engine::World& world) {
    std::vector<std::string> layers{"Default"};
    layers.insert(layers.end(), sortingLayers().begin(), sortingLayers().end());
    // Done before the camera is built, because the frame bars made there are already assigned to
    // the "FlowAd" layer.
    world.setSortingLayers(std::move(layers));
    buildCamera(world);
    // The popup's image row and the update view read through the game's own loader.
    UHttpFileReader::install();
    // The widget exists before the stage does, so it has to cope with having no stage when it
    // starts.
    flowAdsTemplate().instantiate(world);

    auto& music = soundManager<MusicManage>(world, "Music");
    music.useBuiltInMusic();
    auto& effects = soundManager<SoundManage>(world, "Sound");
    effects.loadBuiltInClips();

    auto& stage = world.create("GameStage").addComponent<GameStage>();
    setStageTemplates(stage);
    // The stage only refers to the two managers, which live on scene objects of their own.
    stage.Music = &music;
    stage.Sound = &effects;
    return stage;
}

void setStageTemplates(GameStage& stage) {
    stage.updateView_link = updateViewTemplate();
    stage.emptyObject_link = emptyObjectTemplate();
    stage.ImageText_link = imageTextTemplate();
    stage.Tip_link = tipTemplate();
    stage.PopAd_link = popupTemplate();
    stage.Graphics_link = graphicsTemplate();
    const std::vector<engine::Template<PageInterface>> pages = pageTemplates();
    stage.Pages.assign(pages.begin(), pages.end());
    // The stage owns its game part through this pointer, so each stage gets a separate one, while
    // the game data behind it is shared.
    stage.game = std::make_unique<StageGameData>();
    // Stored as a function because the manager needs the stage that will own it, passed in as an
    // argument when the manager is made.
    stage.makePageManager = [](Corvel::Core::Display::Stage& owner) {
        // The local variable pages does not get in the way here: a name in front of :: is looked
        // up among namespaces and types only, so this still means the namespace.
        return std::make_unique<pages::PageEffectsManager>(owner);
    };
}

} // namespace scene
