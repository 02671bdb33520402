/*
 * Builds the complete game scene and checks its structure, its drawn pixels and the width of its
 * captions. The first fixture only builds the scene, so a test that needs a running page must step
 * the world or a headless backend itself. The caption tests extend that fixture with a helper that
 * opens a page and waits for the change to finish, then measure the text on it.
 */
#include "core/display/ScreenAdaptation.h"
#include "core/fonts/ImageText.h"
#include "engine/core/Camera.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/FrameCollector.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "scene/PageTemplates.h"
#include "scene/pages/PageTestSupport.h"
#include "sound/MusicManage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using data::GameConfig;

namespace {

using Corvel::Core::Display::ScreenAdaptation;

class GameScene : public pagetest::StageTest {
  protected:
    // No frame is stepped here, so the tests see the scene as it was built, before the stage has
    // started.
    GameScene() { built = &scene::buildGameScene(*world); }
    Corvel::Core::Display::GameStage* built = nullptr;
};

TEST_F(GameScene, SortsItsLayersWithThePagesAtTheBackAndTheWidgetInFront) {
    const std::vector<std::string> order{"Default", "GroundLayer", "win", "winAd", "FlowAd"};
    // The position in the list is the expected layer index, counted from the back.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(world->sortingLayerIndex(order[i]), static_cast<int>(i)) << order[i];
    }
}

TEST_F(GameScene, HasOneCameraWithItsAdaptationAndBothFrameBars) {
    engine::Camera* camera = world->mainCamera();
    ASSERT_NE(camera, nullptr);
    auto* adaptation = camera->sceneObject().getComponent<ScreenAdaptation>();
    ASSERT_NE(adaptation, nullptr);
    EXPECT_NE(adaptation->Kuang_Top, nullptr);
    EXPECT_NE(adaptation->Kuang_Buttom, nullptr);
    EXPECT_FLOAT_EQ(camera->sceneObject().worldPosition().z, -10.0f);
}

TEST_F(GameScene, TheStageHoldsEveryTemplateAndAPageForEachPageNumber) {
    EXPECT_TRUE(built->updateView_link);
    EXPECT_TRUE(built->emptyObject_link);
    EXPECT_TRUE(built->ImageText_link);
    EXPECT_TRUE(built->Tip_link);
    EXPECT_TRUE(built->PopAd_link);
    EXPECT_TRUE(built->Graphics_link);
    EXPECT_NE(built->Music, nullptr);
    EXPECT_NE(built->Sound, nullptr);
    // Templates are kept by page number less one, so page 6 is asked for as 5.
    for (int page : {1, 2, 3, 4, 6}) {
        EXPECT_NE(built->getPageTemplate(page - 1), nullptr) << "page " << page;
    }
    // Page number 5 has no template, so its slot is empty; index 6 lies past the last page and
    // must also give null.
    EXPECT_EQ(built->getPageTemplate(5 - 1), nullptr);
    EXPECT_EQ(built->getPageTemplate(6), nullptr);
}

TEST_F(GameScene, TheStageTakesTheOneWidgetAtStartUp) {
    engine::SceneObject* widget = world->find("FlowAds");
    ASSERT_NE(widget, nullptr);
    // The stage takes the widget over during its first frame, so the checks below need this step.
    step();
    EXPECT_EQ(built->FlowAdsObject(), widget->getComponent<Corvel::Core::Display::DisplayObject>());
    EXPECT_NE(dynamic_cast<pages::MenuPage*>(pages::PageEffectsManager::of(*built)->CurGameView()), nullptr);
}

// The menu as drawn: the buttons' faces where the layout puts them.
TEST_F(GameScene, TheMenuDrawsItsButtonsWhereTheyArePressed) {
    engine::HeadlessBackend backend(*world);
    ASSERT_TRUE(backend.ready());
    backend.stepFrames(3);
    auto picture = backend.stepAndCapture();
    ASSERT_TRUE(picture);
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel, row after row from the top: in a picture 480 wide, (160, 395) starts
        // at (395 * 480 + 160) * 4 = 759040.
        const auto at = static_cast<std::size_t>((y * picture->width + x) * 4);
        return std::array<int, 3>{picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2]};
    };
    struct Probe {
        const char* what;
        int x, y;
        int dominant;   // 0 red, 1 green, 2 blue
        int brightness; // at least this sum of the channels: a face, not the dark night sky
    };
    // Left of the captions, on the faces: green Play, blue Help and HighScore, orange rank.
    for (const Probe& probe : {Probe{"Play", 160, 395, 1, 250}, Probe{"Help", 160, 479, 2, 300},
                               Probe{"HighScore", 160, 562, 2, 300}, Probe{"Rank", 404, 735, 0, 300}}) {
        const auto colour = pixel(probe.x, probe.y);
        EXPECT_GE(colour[0] + colour[1] + colour[2], probe.brightness) << probe.what;
        for (int channel = 0; channel < 3; ++channel) {
            // The channels are compared with each other and not with a fixed colour, so shading on
            // a face does not matter as long as its hue leads.
            if (channel != probe.dominant) {
                EXPECT_GT(colour[static_cast<std::size_t>(probe.dominant)],
                          colour[static_cast<std::size_t>(channel)])
                    << probe.what;
            }
        }
    }
}

// What a start-up decodes ahead of the first frame is what that frame draws from files.
TEST_F(GameScene, TheFirstPageTexturesAreTheFilesTheFirstFrameDraws) {
    engine::HeadlessBackend backend(*world);
    // The frame is played before the draw list is collected, so the first page is in place when
    // the list is made.
    ASSERT_TRUE(backend.stepAndCapture());
    engine::DrawList list;
    engine::collectFrame(*world, list, {480, 800});
    std::set<const engine::Texture*> drawn;
    for (const engine::DrawItem& item : list.items()) {
        // The bounds start inside out, so the first vertex sets all four. An item without vertices
        // keeps right at 0 and so counts as off screen.
        float left = 480, right = 0, top = 800, bottom = 0;
        for (const engine::Vertex& v : list.verticesOf(item)) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
        // Half a pixel of tolerance: an item that merely touches an edge of the 480 x 800 output
        // is not on screen.
        const bool onScreen = right > 0.5f && bottom > 0.5f && left < 479.5f && top < 799.5f;
        // Textures that do not follow the output scale are left out, as they are not among those
        // to be decoded ahead.
        if (item.texture && item.texture->followsOutputScale() && onScreen) {
            drawn.insert(item.texture);
        }
    }
    std::set<const engine::Texture*> listed;
    for (const auto& texture : scene::firstPageTextures()) {
        listed.insert(texture.get());
    }
    // Both sets hold addresses, so a texture drawn many times counts once, and the listed textures
    // must be the same objects the sprites use.
    EXPECT_EQ(listed, drawn);
    // Two empty sets would also be equal; the fixed size rules that out.
    EXPECT_EQ(listed.size(), 8u);
}

} // namespace

namespace {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Fonts::ImageText;

// Gives -1 when the holder is empty, does not have exactly one child, or holds something other
// than image text. That value would pass an upper limit, so callers also check that the width is
// above 0.
float captionWidth(const engine::Ref<DisplayObjectContainer>& holder) {
    if (!holder || holder->numChildren() != 1) {
        return -1;
    }
    auto* text = dynamic_cast<ImageText*>(holder->getChildAt(0));
    return text ? text->FontWidth() : -1;
}

// A wide button face is 200 design pixels across; its caption must stay on it.
constexpr float FaceWidth = 200;

class Captions : public GameScene {
  protected:
    // The first step starts the stage, which opens the menu by itself. Other pages are asked for
    // by number and given 0.6 seconds for the page change, since the current view is read right
    // after.
    template <class Page> Page& showPage(int number) {
        step();
        if (number != GameConfig::MENU_INDEX) {
            built->GoToPage(number);
            stepSeconds(0.6);
        }
        auto* page = dynamic_cast<Page*>(pages::PageEffectsManager::of(*built)->CurGameView());
        EXPECT_NE(page, nullptr);
        return *page;
    }
};

TEST_F(Captions, OfTheMenuFitTheirButtons) {
    auto& menu = showPage<pages::MenuPage>(GameConfig::MENU_INDEX);
    for (const auto* holder : {&menu.PlayTxt, &menu.HelpTxt, &menu.HighTxt}) {
        EXPECT_GT(captionWidth(*holder), 0);
        // The limit is 180, which leaves 10 pixels free on each side of a centred caption.
        EXPECT_LT(captionWidth(*holder), FaceWidth - 20);
    }
}

TEST_F(Captions, OfTheHelpPageFitTheirButtonsAndTheRulesTheirPanel) {
    auto& help = showPage<pages::HelpPage>(GameConfig::HELP_INDEX);
    for (const auto* holder : {&help.PlayTxt, &help.BackTxt}) {
        EXPECT_GT(captionWidth(*holder), 0);
        EXPECT_LT(captionWidth(*holder), FaceWidth - 20);
    }
    // The glass panel of the background is 432 pixels wide; a rule row breaks at 420.
    for (const auto* holder : {&help.HelpTxt1, &help.HelpTxt2, &help.HelpTxt3}) {
        EXPECT_GT(captionWidth(*holder), 0);
        EXPECT_LE(captionWidth(*holder), 432);
    }
}

// A rule row breaks wherever its advances reach 420, inside a word too: each rule must stay one
// row, with room to spare, in the body face as the art draws it.
TEST_F(Captions, EachHelpRuleStaysOnOneRow) {
    auto& help = showPage<pages::HelpPage>(GameConfig::HELP_INDEX);
    for (const auto* holder : {&help.HelpTxt1, &help.HelpTxt2, &help.HelpTxt3}) {
        // An empty holder stops the condition before it is used to count children.
        ASSERT_TRUE(*holder && (*holder)->numChildren() == 1);
        auto* text = dynamic_cast<ImageText*>((*holder)->getChildAt(0));
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->FontWidth(), 0);
        // Ten pixels under the 420 at which a row breaks.
        EXPECT_LT(text->FontWidth(), 410);
        const auto& glyphs = text->sceneObject().children();
        ASSERT_FALSE(glyphs.empty());
        for (const auto& glyph : glyphs) {
            // Each glyph is a scene object of its own, and a broken row would put the later ones
            // at another height, so all must share the y of the first.
            EXPECT_FLOAT_EQ(glyph->localPosition().y, glyphs.front()->localPosition().y);
        }
    }
}

TEST_F(Captions, OfTheHighScorePageFitTheirButtons) {
    auto& high = showPage<pages::HighPage>(GameConfig::HIGH_INDEX);
    for (const auto* holder : {&high.PlayTxt, &high.BackTxt}) {
        EXPECT_GT(captionWidth(*holder), 0);
        EXPECT_LT(captionWidth(*holder), FaceWidth - 20);
    }
}

} // namespace
