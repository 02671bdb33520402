/*
 * Checks how a text lays out glyph objects and how its scrolling variant moves. The fixture builds
 * a text under a plain container and gives it two synthetic faces; a test may then alter the
 * tables before calling Init, which creates the glyphs as children of the text. The checks read
 * names and positions back from those children, so they observe the layout itself and not the
 * text's internal state. FontWidth supplies the measured width of the widest row. The
 * parameterized suites cover row breaks, advances, face choice and alignment, and the ticker tests
 * come last.
 */
#include "FrameworkTestSupport.h"

#include "core/fonts/ImageText.h"
#include "core/fonts/MoveImageTxt.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace framework_test;
using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Fonts::MoveImageTxt;
using Corvel::Core::Utils::paramTable;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The order matters: a character's position here is its index in the glyph and width tables. 'A'
// is 0, 'Z' is 25 and the blank is the last one, 67.
const std::string CharacterSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,.!?: ";
// Must equal the length of CharacterSet: 26 + 26 letters, 10 digits and 6 other characters make
// 68. The width tables are sized with it.
constexpr int GlyphCount = 68;

// One glyph template per character: an object named "<face>:<character>" with a sprite.
std::vector<ImageText::GlyphTemplate> makeFace(const std::string& face) {
    std::vector<ImageText::GlyphTemplate> glyphs;
    for (char c : CharacterSet) {
        // The name is captured by value, since the template runs later, during Init, when the loop
        // variable is gone.
        glyphs.emplace_back([name = face + ":" + c](engine::World& world) -> engine::SceneObject& {
            engine::SceneObject& glyph = world.create(name);
            // At 100 pixels to the unit a glyph is 20 x 25 pixels, so its half height is the 12.5
            // that the placement tests expect.
            glyph.addComponent<engine::SpriteRenderer>().size = engine::Vec2{0.2f, 0.25f};
            return glyph;
        });
    }
    return glyphs;
}

// A raw view of one child of the text. The pointer does not keep the object alive, so tests that
// dispose of the text hold an engine::Ref instead.
struct Glyph {
    std::string name;
    engine::SceneObject* object;
};

class ImageTextTest : public FrameworkTest {
  protected:
    // A container at the world origin that is not the stage: Flash positions in it are plain
    // offsets (x right, y down) of 100 pixels to the unit.
    DisplayObjectContainer& holder = make<DisplayObjectContainer>("holder");

    // Builds a text or ticker ready for Init, which reads the tables filled here. A test that
    // needs other widths or shorter tables has to change them between this call and Init. Without
    // a parent the text goes into the holder.
    template <class T = ImageText>
    T& text(float x = 0, float y = 0, DisplayObjectContainer* parent = nullptr) {
        T& t = make<T>("text");
        t.fontList = makeFace("f1");
        t.font2List = makeFace("f2");
        // Zero means that the face lists no width, which leaves the advance to the built-in width
        // rules. A test overwrites single entries to list one.
        t.widthList.assign(GlyphCount, 0);
        t.width2List.assign(GlyphCount, 0);
        (parent ? *parent : holder).addChild(&t, true);
        t.SetFlashPostion(x, y);
        return t;
    }

    // Lists glyphs in child order. The tests index the result by position in the string, with a
    // blank counting as a glyph and a row break as none: in "A B" the B is at 2.
    static std::vector<Glyph> glyphsOf(const ImageText& t) {
        std::vector<Glyph> glyphs;
        for (const auto& child : t.sceneObject().children()) {
            glyphs.push_back({child->name(), child.get()});
        }
        return glyphs;
    }

    // The characters of the text row by row, rows top to bottom, glyphs left to right.
    static std::vector<std::string> rowsOf(const ImageText& t) {
        // World y points up, so descending keys give the rows from top to bottom. Keys are rounded
        // to a thousandth of a unit, which keeps float noise from splitting one row into two.
        std::map<long, std::vector<std::pair<float, char>>, std::greater<>> byLine;
        for (const Glyph& g : glyphsOf(t)) {
            const engine::Vec3 p = g.object->localPosition();
            // The last character of "<face>:<character>" is the glyph's character, even for the
            // colon itself.
            byLine[std::lround(p.y * 1000)].emplace_back(p.x, g.name.back());
        }
        std::vector<std::string> rows;
        for (auto& [line, glyphs] : byLine) {
            // Pairs compare by x first, so this puts the glyphs in reading order whatever order
            // they were created in.
            std::sort(glyphs.begin(), glyphs.end());
            std::string row;
            for (auto& glyph : glyphs) {
                row += glyph.second;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Glyph centres in Flash pixels of the holder's frame.
    static std::vector<engine::Vec2> flashCentres(const ImageText& t) {
        // Units become pixels rounded to a tenth: x = -0.2 gives round(-200) / 10 = -20. The sign
        // of y is flipped because Flash y points down. This matches the holder's frame only
        // because the holder sits at the world origin.
        std::vector<engine::Vec2> centres;
        for (const Glyph& g : glyphsOf(t)) {
            const engine::Vec3 p = g.object->worldPosition();
            centres.push_back({std::round(p.x * 1000) / 10, std::round(-p.y * 1000) / 10});
        }
        return centres;
    }
};

// --- rows --------------------------------------------------------------------------------------

struct RowCase {
    // An '@' in the content forces a row break. Empty rows leave no glyphs, so rows lists only
    // those with characters.
    std::string content;
    float rowWidth;
    float fontWidth;
    std::vector<std::string> rows;
    // Width in pixels of the widest row, which is what FontWidth returns.
    float widest;
};

// GoogleTest finds this overload by argument-dependent lookup and prints it in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.content) << " in " << c.rowWidth << " at " << c.fontWidth
         << " a glyph";
}

class ImageTextRows : public ImageTextTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ImageTextRows, BreaksRowsAndMeasuresTheWidestOne) {
    const RowCase& c = GetParam();
    ImageText& t = text();
    t.Init("font1", c.content, paramTable({{"rowWidth", c.rowWidth}, {"fontWidth", c.fontWidth}}));
    EXPECT_THAT(rowsOf(t), ElementsAreArray(c.rows));
    EXPECT_FLOAT_EQ(t.FontWidth(), c.widest);
}

// A row ends after the glyph that brings its width to rowWidth or beyond. With rowWidth 30,
// advances of 20 give 20, 40 and a break after B; advances of 10 reach exactly 30 at C and break
// there. In the last case ABC reaches 60 against 45, and " DE" measures 8 + 20 + 20 = 48, so 60
// stays the widest.
INSTANTIATE_TEST_SUITE_P(Layout, ImageTextRows,
                         ::testing::Values(RowCase{"", 500, 20, {}, 0}, RowCase{"@@AB", 500, 20, {"AB"}, 40},
                                           RowCase{"AB@", 500, 20, {"AB"}, 40},
                                           RowCase{"A@B", 500, 20, {"A", "B"}, 20},
                                           RowCase{"ABCD", 30, 20, {"AB", "CD"}, 40},
                                           RowCase{"ABCD", 30, 10, {"ABC", "D"}, 30},
                                           RowCase{"AB@CDE", 500, 20, {"AB", "CDE"}, 60},
                                           // The break falls in the middle of a word and a row may overshoot.
                                           RowCase{"ABC DE", 45, 20, {"ABC", " DE"}, 60}));

TEST_F(ImageTextTest, RowsGoDownTheScreenOneRowHeightApart) {
    ImageText& t = text();
    t.Init("font1", "A@B", paramTable({{"fontWidth", 20.0f}, {"rowHeight", 30.0f}, {"offY", 4.0f}}));
    const auto centres = flashCentres(t);
    ASSERT_EQ(centres.size(), 2u);
    // offY 4 plus half of the row height 30 gives 19; the next row is one full row height lower,
    // at 49.
    EXPECT_FLOAT_EQ(centres[0].y, 19);
    EXPECT_FLOAT_EQ(centres[1].y, 49);
}

// --- advances ----------------------------------------------------------------------------------

struct WidthCase {
    char character;
    // The width entered in the face table; 0 leaves it unlisted.
    float listed;
    float expected;
};

void PrintTo(const WidthCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.character) << ", listed " << c.listed;
}

class ImageTextWidths : public ImageTextTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ImageTextWidths, TakesTheFaceTableOrTheWidthRules) {
    const WidthCase& c = GetParam();
    ImageText& t = text();
    // Has to precede Init, which measures the text. The character must occur in CharacterSet, or
    // find returns npos and the index is out of range.
    t.widthList[CharacterSet.find(c.character)] = c.listed;
    t.Init("font1", std::string(1, c.character),
           paramTable({{"fontWidth", 20.0f}, {"upToLowdifference", 2.0f}}));
    EXPECT_FLOAT_EQ(t.FontWidth(), c.expected);
}

// With fontWidth 20, 'A' keeps the full 20, while 'a' loses upToLowdifference and gets 18. Some
// letters and signs have advances of their own. A listed width replaces the rule, as 33 does for
// 'A' and 12 for 'i'.
INSTANTIATE_TEST_SUITE_P(Rules, ImageTextWidths,
                         ::testing::Values(WidthCase{'A', 0, 20}, WidthCase{'I', 0, 15},
                                           WidthCase{'J', 0, 15}, WidthCase{'M', 0, 23},
                                           WidthCase{'a', 0, 18}, WidthCase{'z', 0, 18},
                                           WidthCase{'f', 0, 15}, WidthCase{'i', 0, 14},
                                           WidthCase{'j', 0, 10}, WidthCase{'l', 0, 15},
                                           WidthCase{'m', 0, 26}, WidthCase{'0', 0, 20},
                                           WidthCase{'?', 0, 20}, WidthCase{':', 0, 10}, WidthCase{' ', 0, 8},
                                           WidthCase{'A', 33, 33}, WidthCase{'i', 12, 12},
                                           // The blank keeps its own width even when the face lists one.
                                           WidthCase{' ', 50, 8}));

struct FaceCase {
    std::string fontName;
    std::string expectedGlyph;
    float expectedWidth;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.fontName;
}

class ImageTextFaces : public ImageTextTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(ImageTextFaces, PicksGlyphsAndWidthsOfTheNamedFace) {
    const FaceCase& c = GetParam();
    ImageText& t = text();
    // Both faces list a different width for 'A', so the measured width tells which table was used:
    // 30, 40, or 20 when neither was.
    t.widthList[0] = 30;
    t.width2List[0] = 40;
    t.Init(c.fontName, "A", paramTable({{"fontWidth", 20.0f}}));
    ASSERT_EQ(glyphsOf(t).size(), 1u);
    EXPECT_EQ(glyphsOf(t)[0].name, c.expectedGlyph);
    EXPECT_FLOAT_EQ(t.FontWidth(), c.expectedWidth);
}

// An unknown face name falls back to the glyphs of the first face but not to its width table:
// font9 draws f1:A with the rule width of 20, not the listed 30.
INSTANTIATE_TEST_SUITE_P(Names, ImageTextFaces,
                         ::testing::Values(FaceCase{"font1", "f1:A", 30}, FaceCase{"font2", "f2:A", 40},
                                           FaceCase{"font9", "f1:A", 20}));

TEST_F(ImageTextTest, ScaleShrinksEveryAdvanceAndEveryGlyph) {
    ImageText& t = text();
    t.Init("font1", "A B", paramTable({{"fontWidth", 20.0f}, {"scale", 0.9f}, {"align", 1}}));
    // Two letters of 20 and a blank of 8 make 48, scaled to 43.2.
    EXPECT_FLOAT_EQ(t.FontWidth(), (20 + 8 + 20) * 0.9f);
    for (const Glyph& g : glyphsOf(t)) {
        EXPECT_EQ(g.object->localScale(), (engine::Vec3{0.9f, 0.9f, 0.9f})) << g.name;
    }
    // Index 2 is the B, as the blank has a glyph too. Its centre lies after 20 + 8 and half of its
    // own 20, so at 38 * 0.9 = 34.2.
    EXPECT_NEAR(flashCentres(t)[2].x, (20 + 8 + 10) * 0.9f, 0.05f);
}

TEST_F(ImageTextTest, UnscaledGlyphsKeepTheirTemplateScale) {
    ImageText& t = text();
    t.Init("font1", "A", paramTable({{"fontWidth", 20.0f}}));
    EXPECT_EQ(glyphsOf(t)[0].object->localScale(), (engine::Vec3{1, 1, 1}));
}

// --- placement ---------------------------------------------------------------------------------

struct AlignCase {
    int align;
    // Expected glyph centres in the holder's pixels, in string order.
    std::vector<float> centresX;
};

void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << "align " << c.align;
}

class ImageTextAlign : public ImageTextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(ImageTextAlign, PlacesTheRowAgainstTheTextOrigin) {
    const AlignCase& c = GetParam();
    ImageText& t = text(100, 50);
    t.Init("font1", "AB", paramTable({{"fontWidth", 20.0f}, {"offX", 5.0f}, {"align", c.align}}));
    const auto centres = flashCentres(t);
    ASSERT_EQ(centres.size(), c.centresX.size());
    for (std::size_t i = 0; i < centres.size(); ++i) {
        EXPECT_FLOAT_EQ(centres[i].x, c.centresX[i]) << i;
        EXPECT_FLOAT_EQ(centres[i].y, 50 + 12.5f) << i;
    }
}

// The row is 40 wide and its anchor is 100 + offX 5 = 105. Left starts there, so A is centred at
// 115; centre starts 20 earlier, at 95; right starts 40 earlier, at 75. An align value outside the
// three modes behaves as left.
INSTANTIATE_TEST_SUITE_P(Modes, ImageTextAlign,
                         ::testing::Values(AlignCase{ImageText::alignLeft, {115, 135}},
                                           AlignCase{ImageText::alignCenter, {95, 115}},
                                           AlignCase{ImageText::alignRight, {75, 95}},
                                           AlignCase{7, {115, 135}}));

TEST_F(ImageTextTest, CentresEachRowOnItsOwnWidth) {
    ImageText& t = text();
    // No align is passed, so this also pins centring as the default. ABC is 60 wide and starts at
    // -30, which centres A at -20; D is 20 wide and starts at -10, which centres it at 0.
    t.Init("font1", "ABC@D", paramTable({{"fontWidth", 20.0f}}));
    const auto centres = flashCentres(t);
    ASSERT_EQ(centres.size(), 4u);
    EXPECT_FLOAT_EQ(centres[0].x, -20);
    EXPECT_FLOAT_EQ(centres[1].x, 0);
    EXPECT_FLOAT_EQ(centres[2].x, 20);
    EXPECT_FLOAT_EQ(centres[3].x, 0);
}

TEST_F(ImageTextTest, OnTheStageGlyphsSitAtStageCoordinates) {
    ImageText& t = text(40, 100, stage);
    t.Init("font1", "A", paramTable({{"fontWidth", 20.0f}, {"align", ImageText::alignLeft}}));
    const engine::Vec3 p = glyphsOf(t)[0].object->worldPosition();
    // The stage's origin is the top left corner of the 480 x 800 area, whereas the world's is its
    // centre. Stage x 50 becomes (50 - 240) / 100 = -1.9, and stage y 112.5 becomes (400 - 112.5)
    // / 100 = 2.875.
    EXPECT_NEAR(p.x, (40 + 10 - 240) / 100.0f, 1e-5f);
    EXPECT_NEAR(p.y, (400 - 100 - 12.5f) / 100.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0);
}

TEST_F(ImageTextTest, SortsGlyphRenderersOnlyWhenALayerIsGiven) {
    ImageText& sorted = text();
    sorted.Init("font1", "A", paramTable({{"sortLayer", "win"}, {"sortId", 7}}));
    ImageText& plain = text();
    // A sortId without a sortLayer is ignored, and the renderer keeps its default layer and order.
    plain.Init("font1", "A", paramTable({{"sortId", 7}}));
    const auto* sortedRenderer = glyphsOf(sorted)[0].object->getComponent<engine::Renderer>();
    const auto* plainRenderer = glyphsOf(plain)[0].object->getComponent<engine::Renderer>();
    EXPECT_EQ(sortedRenderer->sortingLayerName, "win");
    EXPECT_EQ(sortedRenderer->sortingOrder, 7);
    EXPECT_EQ(plainRenderer->sortingLayerName, "Default");
    EXPECT_EQ(plainRenderer->sortingOrder, 0);
}

TEST_F(ImageTextTest, AMissingCharacterIsDrawnAsTheBlank) {
    engine::LogCapture log;
    ImageText& t = text();
    t.Init("font1", "A~B", paramTable({{"fontWidth", 20.0f}}));
    EXPECT_THAT(rowsOf(t), ElementsAre("A B"));
    // The blank that stands in for '~' also brings its advance: 20 + 8 + 20.
    EXPECT_FLOAT_EQ(t.FontWidth(), 48);
    // Only the debug build reports it.
    EXPECT_EQ(log.contains("ERROR========== CHAR NO FIND!!!"), settings.debugMode);
}

// The text template hands every text whole faces, blank where the art is missing; a shorter
// table is a fault of whoever filled it, not something to draw around.
TEST_F(ImageTextTest, AFaceTableShorterThanTheGlyphOrderIsAProgrammingError) {
    ImageText& shortWidths = text();
    // 'Z' has index 25, past the ten entries left. Only the width table is cut here and only the
    // glyph list below, so each lookup is shown to be checked by itself.
    shortWidths.width2List.resize(10);
    EXPECT_THROW(shortWidths.Init("font2", "Z", paramTable({{"fontWidth", 20.0f}})), std::out_of_range);
    ImageText& shortGlyphs = text();
    shortGlyphs.fontList.resize(10);
    EXPECT_THROW(shortGlyphs.Init("font1", "Z", paramTable({{"fontWidth", 20.0f}})), std::out_of_range);
}

TEST_F(ImageTextTest, DestroyingTheTextDestroysItsGlyphs) {
    ImageText& t = text();
    t.Init("font1", "AB", paramTable({{"fontWidth", 20.0f}}));
    // A Ref turns false once its object is destroyed, while the plain pointer from glyphsOf would
    // dangle.
    engine::Ref<engine::SceneObject> glyph = glyphsOf(t)[0].object;
    t.Dispose();
    steps(1);
    EXPECT_FALSE(glyph);
}

// --- ticker ------------------------------------------------------------------------------------

TEST_F(ImageTextTest, TickerIsOneUpperCaseRowFromItsOrigin) {
    engine::LogCapture log;
    auto& ticker = text<MoveImageTxt>();
    ticker.Init("font1", "ab@cdefg", paramTable({{"fontWidth", 20.0f}, {"rowWidth", 30.0f}, {"offY", 6.0f}}));
    // Unlike ImageText, the ticker upper-cases its content and breaks neither at '@' nor at
    // rowWidth 30.
    EXPECT_THAT(rowsOf(ticker), ElementsAre("AB CDEFG"));
    // The at sign is a blank here, and the ticker always reports it.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("ERROR========== CHAR NO FIND!!!"));
    const auto centres = flashCentres(ticker);
    EXPECT_FLOAT_EQ(centres[0].x, 10);
    // The glyph centre sits at offY itself, without the half row height that ImageText adds.
    EXPECT_FLOAT_EQ(centres[0].y, 6);
    EXPECT_FLOAT_EQ(ticker.FontWidth(), 7 * 20 + 8);
}

TEST_F(ImageTextTest, TickerWrapsOnceItsWholeWidthHasLeftTheWindow) {
    auto& ticker = text<MoveImageTxt>();
    ticker.Init("font1", std::string(15, 'A'), paramTable({{"fontWidth", 20.0f}, {"textshowwidth", 100.0f}}));
    // Fifteen advances of 20 make 300, and half of the window width 100 is added: -(300 + 50) =
    // -350.
    EXPECT_FLOAT_EQ(ticker.min_x, -350);
    ticker.SetFlashPostion(-349, 0);
    ticker.RunMoveHandle();
    // One call moves the text by one pixel. Reaching min_x does not wrap it yet; the next call
    // does, putting x at half the window width, 50.
    EXPECT_FLOAT_EQ(ticker.x(), -350);
    ticker.RunMoveHandle();
    EXPECT_FLOAT_EQ(ticker.x(), 50);
}

TEST_F(ImageTextTest, TickerMovesOnFrameEventsUntilDisposed) {
    auto& ticker = text<MoveImageTxt>(20, 30);
    ticker.Init("font1", "AB", paramTable({{"fontWidth", 20.0f}}));
    engine::Ref<engine::SceneObject> glyph = glyphsOf(ticker)[0].object;
    steps(10);
    EXPECT_LT(ticker.x(), 20);
    // The ticker moves in whole pixels, so x stays integral after any number of frames.
    EXPECT_FLOAT_EQ(ticker.x(), std::round(ticker.x()));
    EXPECT_FLOAT_EQ(ticker.y(), 30);
    // The glyph moves along with its parent: its centre remains 10 pixels, half an advance, right
    // of the ticker's x.
    EXPECT_NEAR(glyph->worldPosition().x, (ticker.x() + 10) / 100, 1e-5f);
    ticker.Dispose();
    steps(2);
    EXPECT_FALSE(glyph);
}

} // namespace
