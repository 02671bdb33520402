/*
 * Builds the menu, help and high-score pages and lists the textures the menu needs first. Each
 * builder creates the page with its background, adds buttons and caption holders, stores them in
 * the page's fields and ends with the two corner switches. The holders are left empty here; the
 * builders supply only places and pictures. pageTemplate() wraps a builder so that all three are
 * handed out as templates of PageInterface.
 */
#include "scene/PageTemplates.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "core/display/TweenButton.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "pages/GameScoreScript.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "scene/WindowTemplates.h"

namespace scene {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Display::TweenButton;

namespace {

// Where things stand, in design pixels.
constexpr engine::Vec2 SoundButtonAt{58, 735};
// The mirror image of the sound button on the 480-pixel width: 480 - 58 = 422.
constexpr engine::Vec2 RankButtonAt{422, 735};
constexpr float DailyCaptionShift = 12;

// The page's object with its full-screen background.
template <class Page>
Page& pageWithBackground(engine::World& world, std::string name, std::string_view background) {
    auto& page = world.create(std::move(name)).addComponent<Page>();
    picture(world, "Background", background, &page.sceneObject(), ScreenCentre, PageOrder::Background);
    return page;
}

// A wide button with an empty caption holder on its face.
SimpleButton& captionButton(engine::World& world, std::string name, std::string_view face,
                            engine::SceneObject& page, float y,
                            engine::Ref<DisplayObjectContainer>& caption) {
    // These buttons are always centred across the screen, so only the row is passed. The holder is
    // a child of the button and is written into the page's field through the reference.
    auto& pressable = button<SimpleButton>(world, std::move(name), face, &page, {ScreenCentre.x, y});
    caption = &placed<DisplayObjectContainer>(world, "Caption", &pressable.sceneObject());
    return pressable;
}

// The sound switch with its off mark, and the leaderboard button, in the bottom corners.
void addSwitches(engine::World& world, pages::FrontPage& page) {
    // Called last by each builder. Page must derive from FrontPage, whose fields are filled here.
    auto& sound = button<TweenButton>(world, "SoundBtn", "btn_sound", &page.sceneObject(), SoundButtonAt);
    page.SoundBtn = &sound;
    // A child of the sound button, so the mark moves and scales with it.
    page.SoundX = &picture(world, "SoundX", "sound_off_mark", &sound.sceneObject(), {}, PageOrder::Caption);
    page.RankBtn = &button<TweenButton>(world, "RankBtn", "btn_rank", &page.sceneObject(), RankButtonAt);
}

DisplayObjectContainer& ruleHolder(engine::World& world, std::string name, engine::SceneObject& page,
                                   float y) {
    // Also used for the label above the best score, not just for the rules.
    return placed<DisplayObjectContainer>(world, std::move(name), &page, {ScreenCentre.x, y});
}

template <class Page> engine::Template<PageInterface> pageTemplate(Page& (*build)(engine::World&)) {
    // The builder returns its concrete page and the lambda's return type converts it, so Page has
    // to derive from PageInterface.
    return engine::Template<PageInterface>(
        [build](engine::World& world) -> PageInterface& { return build(world); });
}

pages::MenuPage& buildMenu(engine::World& world) {
    auto& page = pageWithBackground<pages::MenuPage>(world, "MenuPage", "bg_menu");
    engine::SceneObject& object = page.sceneObject();
    page.Icon = &picture(world, "Icon", "title_logo", &object, {240, 205}, PageOrder::Art);
    page.PlayButton = &captionButton(world, "PlayButton", "btn_wide", object, 395, page.PlayTxt);
    page.HelpButton = &captionButton(world, "HelpButton", "btn_wide_alt", object, 479, page.HelpTxt);
    page.HighButton = &captionButton(world, "HighButton", "btn_wide_alt", object, 562, page.HighTxt);
    // DailyTxt is set by this call, so the shift below has to stay after it.
    page.DailyButton = &captionButton(world, "DailyButton", "btn_wide_daily", object, 646, page.DailyTxt);
    // Clear of the calendar at the face's left end.
    page.DailyTxt->SetFlashPostion(DailyCaptionShift, 0);
    addSwitches(world, page);
    return page;
}

// Above the rules' panel: a row of six bubbles in a clipped strip, and the copy of its last one
// waiting left of it. After a slide to the right the first four are red.
pages::HelpHint& helpHint(engine::World& world, engine::SceneObject& page) {
    constexpr float Pitch = 50;
    constexpr float BubbleScale = 0.72f;
    // The first entry is the waiting copy and must equal the last. In view are 1 1 1 3 2 1 before
    // the slide and 1 1 1 1 3 2 after it, so jumping back to the start joins up.
    constexpr int Faces[] = {1, 1, 1, 1, 3, 2, 1};
    auto& hint = placed<pages::HelpHint>(world, "HelpHint", &page, {ScreenCentre.x, 104});
    // The cells are spaced by the same constant, so the distance the hint knows and the layout
    // cannot drift apart.
    hint.pitch = Pitch;
    auto& strip = hint.sceneObject().addComponent<engine::SpriteMask>();
    // Six pitches of 50 pixels at 100 pixels per unit make 3 units, which is 150 pixels to either
    // side of the centre.
    strip.size = {6 * Pitch / 100, 0.62f};
    for (std::size_t i = 0; i < std::size(Faces); ++i) {
        // Cell 0 lands at -175, outside the strip's left edge at -150; cells 1 to 6 run from -125
        // to 125. One pitch to the right brings cell 0 to -125 and takes cell 6 to 175, out of
        // view.
        const float x = (static_cast<float>(i) - 3.5f) * Pitch;
        auto& cell = picture(world, "bubble", "bubble_" + std::to_string(Faces[i]), &hint.sceneObject(),
                             {x, 0}, PageOrder::Caption);
        cell.setScale(BubbleScale);
        cell.sceneObject().getComponent<engine::SpriteRenderer>()->maskInteraction =
            engine::MaskInteraction::VisibleInsideMask;
        // Kept from left to right, so the first element is the copy that waits outside the strip.
        hint.cells.emplace_back(&cell);
    }
    return hint;
}

pages::HelpPage& buildHelp(engine::World& world) {
    auto& page = pageWithBackground<pages::HelpPage>(world, "HelpPage", "bg_help");
    engine::SceneObject& object = page.sceneObject();
    // The rules sit in the background's glass panel (design rows 170 to 590).
    page.HelpTxt1 = &ruleHolder(world, "HelpTxt1", object, 235);
    // The rules are 85 pixels apart, at 235, 320 and 405. With the buttons at 485 and 555 they
    // fill the panel down to its lower edge at 590, which leaves no room for another row.
    page.HelpTxt2 = &ruleHolder(world, "HelpTxt2", object, 320);
    page.HelpTxt3 = &ruleHolder(world, "HelpTxt3", object, 405);
    page.PalyButtom = &captionButton(world, "PalyButtom", "btn_wide", object, 485, page.PlayTxt);
    page.BackButtom = &captionButton(world, "BackButtom", "btn_wide_alt", object, 555, page.BackTxt);
    page.Hint = &helpHint(world, object);
    addSwitches(world, page);
    return page;
}

pages::HighPage& buildHigh(engine::World& world) {
    auto& page = pageWithBackground<pages::HighPage>(world, "HighPage", "bg_high");
    engine::SceneObject& object = page.sceneObject();
    ScoreDisplayLayout best;
    best.Name = "HighNum";
    best.wei = 8;
    best.numWidth = 0.36f;
    best.SortName = std::string(PageLayer);
    best.SortId = PageOrder::Caption;
    // Instantiated directly and not kept as a template, since the page needs this one display at
    // once. It is then named, attached to the page and placed, in that order.
    auto& number = scoreDisplayTemplate(best).instantiate(world);
    number.sceneObject().setName("HighNum");
    number.sceneObject().setParent(&object, false);
    // Under the trophy of the background.
    number.SetFlashPostion(240, 470);
    page.HighNum = &number;
    page.BestTxt = &ruleHolder(world, "BestTxt", object, 420);
    page.PlayButton = &captionButton(world, "PlayButton", "btn_wide", object, 560, page.PlayTxt);
    page.BackButtom = &captionButton(world, "BackButtom", "btn_wide_alt", object, 632, page.BackTxt);
    addSwitches(world, page);
    return page;
}

} // namespace

std::vector<std::shared_ptr<engine::Texture>> firstPageTextures() {
    // What buildMenu() and its captions draw while the sound is on.
    std::vector<std::shared_ptr<engine::Texture>> textures;
    // Keep this list in step with buildMenu(): a picture added there but not here is just not
    // decoded early. The sound's off mark is absent because it shows only while the sound is off.
    for (const char* name : {"bg_menu", "title_logo", "btn_wide", "btn_wide_alt", "btn_wide_daily",
                             "btn_sound", "btn_rank", "font1"}) {
        // A name without a texture is skipped, so the result holds no null pointers but can be
        // shorter than the list.
        if (auto texture = Art::shared().texture(name)) {
            textures.push_back(std::move(texture));
        }
    }
    return textures;
}

engine::Template<PageInterface> menuPageTemplate() {
    return pageTemplate(&buildMenu);
}
engine::Template<PageInterface> helpPageTemplate() {
    return pageTemplate(&buildHelp);
}
engine::Template<PageInterface> highPageTemplate() {
    return pageTemplate(&buildHigh);
}

} // namespace scene
