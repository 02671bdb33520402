/*
 * Defines the factories for the banner, the popup, the busy mark, the update view and the number
 * displays. Running one creates a root object with its component, hangs any fixed pictures under
 * it and fills the component's pointers. Parts that are made on demand, such as popup rows, digits
 * and tween effects, are stored in the component as further templates instead of being built at
 * once. The helpers picture and component do the shared building, and Flash offsets are converted
 * to engine units on the way.
 */
#include "scene/WindowTemplates.h"

#include "core/display/DisplayObject.h"
#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ChangeTweenNum.h"
#include "game/SaleTweenNum.h"
#include "pages/GameScoreScript.h"
#include "pages/Num.h"
#include "scene/Art.h"
#include "windows/LoadView.h"
#include "windows/Popup.h"
#include "windows/PopupRows.h"
#include "windows/Tip.h"
#include "windows/UpdateView.h"

#include <initializer_list>

namespace scene {

using Corvel::Core::Display::DisplayObject;
using Corvel::Core::Display::DisplayObjectContainer;

namespace {

// Windows draw over the pages.
constexpr std::string_view WindowLayer = "win";
// Higher than the popup's orders on the same layer, so a tip's background draws over an open
// popup.
constexpr int TipBackgroundOrder = 20;
// A popup stacks in three steps: the panel at 1, button backings and the image frame at 2, and
// titles, messages and captions at 3.
constexpr int PopupPanelOrder = 1;
constexpr int PopupArtOrder = 3;

// Flash pixels run downwards and the engine's y runs upwards, at 100 pixels to a unit, so (110,
// 35) becomes (1.1, -0.35).
engine::Vec3 engineOffset(float flashX, float flashY) {
    return {flashX / 100, -flashY / 100, 0};
}

// A display object showing one image, as a child of `parent` at a Flash offset from it.
template <class T = DisplayObject>
T& picture(engine::World& world, std::string name, std::string_view image, engine::SceneObject* parent,
           engine::Vec2 flashOffset = {}, int order = 0, int frame = 1) {
    // Frames count from 1, so the default shows the first cell of the sheet.
    auto& object =
        makeSprite(world, std::move(name), image, parent,
                   {.frame = frame, .sortingLayer = std::string(WindowLayer), .sortingOrder = order});
    object.setLocalPosition(engineOffset(flashOffset.x, flashOffset.y));
    return object.addComponent<T>();
}

// For roots and holders that draw nothing themselves. Without a parent the object stands on its
// own.
template <class T>
T& component(engine::World& world, std::string name, engine::SceneObject* parent = nullptr) {
    return world.create(std::move(name), parent).addComponent<T>();
}

// An entry's place in the list is its art number, so reordering the names would change which
// picture a number shows.
std::vector<windows::PopupRow::ArtTemplate> artList(std::initializer_list<std::string_view> images) {
    std::vector<windows::PopupRow::ArtTemplate> list;
    for (std::string_view image : images) {
        // The name is copied into the closure because the factory runs later, when the views
        // passed in may no longer be valid.
        list.emplace_back([name = std::string(image)](engine::World& world) -> DisplayObject& {
            return picture(world, name, name, nullptr, {}, PopupArtOrder);
        });
    }
    return list;
}

// Built on first use and then shared by later rows. It holds factories only, no scene objects, so
// it does not depend on any one world.
const std::vector<windows::PopupRow::ArtTemplate>& titleArt() {
    static const auto list = artList({"popup_title_0", "popup_row_title", "popup_title_2"});
    return list;
}

const std::vector<windows::PopupRow::ArtTemplate>& messageArt() {
    static const auto list = artList({"popup_message_0", "popup_message_1"});
    return list;
}

// Both kinds of button row use these same four captions.
const std::vector<windows::PopupRow::ArtTemplate>& captionArt() {
    static const auto list =
        artList({"popup_caption_0", "popup_caption_1", "popup_caption_2", "popup_caption_3"});
    return list;
}

// Rows stand with their origin at the top left of the popup's 220-pixel column; their content
// sits on the column's centre line.
constexpr float RowCentreX = 110;
// Taller than the rows need, so that a title, a message and a button spread over the panel
// instead of bunching in its middle.
constexpr float TitleRowHeight = 72;
constexpr float MessageRowHeight = 60;
// A title, a message and one button together take 72 + 60 + 70 = 202 pixels of the panel's height.
constexpr float ButtonRowHeight = 70;

// The centre and bottom buttons share this layout and differ only in the row type and the backing
// image.
template <class Row> engine::Template<Row> buttonRow(std::string_view buttonImage) {
    return engine::Template<Row>([image = std::string(buttonImage)](engine::World& world) -> Row& {
        auto& row = component<Row>(world, "popup_button_row");
        // The height has to be set before the button is placed, since the button's centre is taken
        // from it: 70 / 2 = 35 pixels below the row's top.
        row.rowHeight = ButtonRowHeight;
        row.title = captionArt();
        // One order below the art, so that a caption draws on top of its button.
        auto& button = picture<Corvel::Core::Display::SimpleButton>(
            world, "ButtonBG", image, &row.sceneObject(), {RowCentreX, row.rowHeight / 2}, PopupArtOrder - 1);
        const auto* renderer = button.sceneObject().template getComponent<engine::SpriteRenderer>();
        const engine::Vec2 size = renderer ? renderer->drawnSize() : engine::Vec2{};
        // The touch rectangle takes its size from the drawn art, so a new button image needs no
        // change here. Without a renderer it is 0 by 0.
        button.setInteractiveRect({0, 0, size.x, size.y});
        row.ButtonBG = &button;
        return row;
    });
}

// The row carries the list of titles but no picture yet. The title is made from one of the list's
// templates later.
engine::Template<windows::wintop> titleRow() {
    return engine::Template<windows::wintop>([](engine::World& world) -> windows::wintop& {
        auto& row = component<windows::wintop>(world, "popup_title_row");
        row.rowHeight = TitleRowHeight;
        row.title = titleArt();
        return row;
    });
}

engine::Template<windows::wintopMess> messageRow() {
    return engine::Template<windows::wintopMess>([](engine::World& world) -> windows::wintopMess& {
        auto& row = component<windows::wintopMess>(world, "popup_message_row");
        row.rowHeight = MessageRowHeight;
        row.message = messageArt();
        return row;
    });
}

// No height is set here, so the row keeps the default of its class, and both the frame and the
// image are centred by that value.
engine::Template<windows::winImageload> imageRow() {
    return engine::Template<windows::winImageload>([](engine::World& world) -> windows::winImageload& {
        auto& row = component<windows::winImageload>(world, "popup_image_row");
        picture(world, "frame", "popup_image_frame", &row.sceneObject(), {RowCentreX, row.rowHeight / 2},
                PopupArtOrder - 1);
        auto& images = world.create("Images", &row.sceneObject());
        images.setLocalPosition(engineOffset(RowCentreX, row.rowHeight / 2));
        // The renderer starts without a picture, and its fixed size of 0.72 units, or 72 design
        // pixels, is set in advance and not taken from an image.
        auto& renderer = images.addComponent<engine::SpriteRenderer>();
        renderer.size = engine::Vec2{0.72f, 0.72f};
        row.Images = &renderer;
        return row;
    });
}

} // namespace

engine::Template<Corvel::Core::Window::Tip> tipTemplate() {
    return engine::Template<Corvel::Core::Window::Tip>(
        [](engine::World& world) -> Corvel::Core::Window::Tip& {
            auto& tip = component<Corvel::Core::Window::Tip>(world, "Tip");
            // The caps start on the centre line; Init pushes them out by half the text width.
            tip.leftObj = &picture(world, "tip_left", "tip_left", &tip.sceneObject(), {}, TipBackgroundOrder);
            tip.centerObj =
                &picture(world, "tip_center", "tip_center", &tip.sceneObject(), {}, TipBackgroundOrder);
            tip.rightObj =
                &picture(world, "tip_right", "tip_right", &tip.sceneObject(), {}, TipBackgroundOrder);
            // An empty holder under the tip, so that whatever text is put in it moves together
            // with the background pieces.
            tip.Text = &component<DisplayObjectContainer>(world, "Text", &tip.sceneObject());
            return tip;
        });
}

engine::Template<windows::Popup> popupTemplate() {
    return engine::Template<windows::Popup>([](engine::World& world) -> windows::Popup& {
        auto& popup = component<windows::Popup>(world, "PopAd");
        // Its rows centre on its origin and its collider spreads from there over the screen.
        popup.SetFlashPostion(ScreenCentre.x, ScreenCentre.y);
        makeSprite(world, "popup_panel", "popup_panel", &popup.sceneObject(),
                   {.sortingLayer = std::string(WindowLayer), .sortingOrder = PopupPanelOrder});
        // The links are templates, so a new popup has its panel but no rows, and one template can
        // supply several rows of its kind.
        popup.wintop_link = titleRow();
        popup.wintopMess_link = messageRow();
        popup.wincenterbutton_link = buttonRow<windows::wincenterbutton>("popup_button_center");
        popup.winButtomButton_link = buttonRow<windows::winButtomButton>("popup_button_bottom");
        popup.winImageload_link = imageRow();
        return popup;
    });
}

engine::Template<windows::LoadView> loadViewTemplate() {
    return engine::Template<windows::LoadView>([](engine::World& world) -> windows::LoadView& {
        auto& view = component<windows::LoadView>(world, "LoadView");
        // The spinner is a child of the view, so it can be turned without turning the view itself.
        view.Load_mc = &picture(world, "spinner", "spinner", &view.sceneObject(), {}, PopupArtOrder);
        return view;
    });
}

engine::Template<windows::UpdateView> updateViewTemplate() {
    return engine::Template<windows::UpdateView>([](engine::World& world) -> windows::UpdateView& {
        auto& view = component<windows::UpdateView>(world, "UpdateView");
        view.Bg = &picture(world, "update_bg", "update_bg", &view.sceneObject(), {}, PopupPanelOrder);
        // The offset is in Flash pixels, so the text sits 40 pixels below the centre, at y = -0.4
        // in engine units.
        view.UpdateTxt =
            &picture(world, "update_text", "update_text", &view.sceneObject(), {0, 40}, PopupArtOrder);
        // Only the template is stored, so the view starts without a spinner of its own.
        view.Loading_Link = loadViewTemplate();
        return view;
    });
}

// The set name is captured by value, so the caller's string need not outlive the call. The digit
// is not checked here and must be from 0 to 9.
engine::Template<DisplayObject> digitTemplate(const std::string& set, int digit) {
    return engine::Template<DisplayObject>([set, digit](engine::World& world) -> DisplayObject& {
        // Digit 0 is frame 1 and digit 9 is frame 10, so digit 7 of "ScoreNum" shows frame 8 and
        // is named "ScoreNum_7".
        auto& object =
            makeSprite(world, set + "_" + std::to_string(digit), set, nullptr, {.frame = digit + 1});
        return object.addComponent<DisplayObject>();
    });
}

namespace {
// Digits are added in rising order, so the template for digit d is at index d.
std::vector<game::Num::DigitTemplate> glyphSet(const std::string& set) {
    std::vector<game::Num::DigitTemplate> digits;
    for (int d = 0; d <= 9; ++d) {
        digits.push_back(digitTemplate(set, d));
    }
    return digits;
}
} // namespace

engine::Template<game::Num> numTemplate() {
    return engine::Template<game::Num>([](engine::World& world) -> game::Num& {
        auto& slot = component<game::Num>(world, "Num");
        // Both sets are filled whichever one a display will use. They are factories, so no digit
        // sprite is created at this point.
        slot.ScoreNum = glyphSet("ScoreNum");
        slot.HighNum = glyphSet("HighNum");
        return slot;
    });
}

// Returned as the base type, so that either tween fits the same Effect_Link of a display.
engine::Template<game::NumEffect> countingTweenTemplate() {
    return engine::Template<game::NumEffect>([](engine::World& world) -> game::NumEffect& {
        return component<game::ChangeTweenNum>(world, "ChangeTweenNum");
    });
}

engine::Template<game::NumEffect> pulsingTweenTemplate() {
    return engine::Template<game::NumEffect>([](engine::World& world) -> game::NumEffect& {
        return component<game::SaleTweenNum>(world, "SaleTweenNum");
    });
}

// The layout is captured by value, so a page may pass a temporary and the template can still be
// used afterwards.
engine::Template<game::GameScoreScript> scoreDisplayTemplate(const ScoreDisplayLayout& layout) {
    return engine::Template<game::GameScoreScript>([layout](engine::World& world) -> game::GameScoreScript& {
        auto& display = component<game::GameScoreScript>(world, "GameScoreScript");
        display.num = numTemplate();
        display.Name = layout.Name;
        display.wei = layout.wei;
        display.showAll = layout.showAll;
        display.align = layout.align;
        display.numWidth = layout.numWidth;
        display.Sale = layout.Sale;
        display.SortName = layout.SortName;
        display.SortId = layout.SortId;
        display.currentScore = layout.currentScore;
        // With Effect::None neither branch runs, and Effect_Link stays as the component created
        // it.
        if (layout.effect == ScoreDisplayLayout::Effect::Counting) {
            display.Effect_Link = countingTweenTemplate();
        } else if (layout.effect == ScoreDisplayLayout::Effect::Pulsing) {
            display.Effect_Link = pulsingTweenTemplate();
        }
        return display;
    });
}

} // namespace scene
