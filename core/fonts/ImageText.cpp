/*
 * Turns a string into rows of cloned glyph objects in two passes: splitRows measures the
 * characters into rows, then SetRowFont places and aligns each row. beginLayout has to come first,
 * because the glyph order, widths, scale and origin it sets are used by everything after it.
 * Measuring is done in Flash pixels with the scale applied; only placement divides by
 * PixelsPerUnit. The measuring and placing steps are shared with subclasses, which can replace the
 * virtual ones.
 */
#include "core/fonts/ImageText.h"

#include "core/display/DisplaySettings.h"
#include "core/fonts/Glyphs.h"
#include "engine/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SceneObject.h"

#include <type_traits>

namespace Corvel::Core::Fonts {

namespace {

constexpr std::string_view ForcedBreak = "@";
constexpr float PixelsPerUnit = 100;

// A present key overwrites the field with its value, read as the field's type.
template <class Field> void readInto(const Utils::ParamTable& Para, std::string_view key, Field& field) {
    if (!Utils::hasParam(Para, key)) {
        return;
    }
    const engine::Value value = Para[key];
    // The branch is chosen at compile time, so a field that is neither float nor int32 must be
    // assignable from asString.
    if constexpr (std::is_same_v<Field, float>) {
        field = value.asFloat(field);
    } else if constexpr (std::is_same_v<Field, std::int32_t>) {
        field = value.asInt(field);
    } else {
        field = value.asString(field);
    }
}

} // namespace

void ImageText::Init(const std::string& name, std::string_view content, const Utils::ParamTable& Para) {
    beginLayout(name, Para);
    const auto rows = splitRows(content);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SetRowFont(static_cast<int>(r), rows[r]);
    }
}

// Rows break after the glyph that reaches rowWidth, in the middle of a word too, and at every
// "@" that follows at least one glyph of the row.
std::vector<std::vector<FontUO>> ImageText::splitRows(std::string_view content) {
    // The width is tested after the glyph is added, so a row can end up wider than rowWidth: with
    // a limit of 500 and advances of 200, the third glyph closes the row at 600.
    std::vector<std::vector<FontUO>> rows;
    std::vector<FontUO> current;
    float runningWidth = 0;
    const auto closeRow = [&] {
        rows.push_back(std::move(current));
        // A moved-from vector has no guaranteed content, so it is cleared before the next row uses
        // it.
        current.clear();
        runningWidth = 0;
    };
    for (std::string_view c : splitGlyphs(content)) {
        if (c == ForcedBreak) {
            // Consecutive breaks make no blank line: "A@@B" gives two rows, not three.
            if (!current.empty()) {
                closeRow();
            }
            runningWidth = 0;
            continue;
        }
        appendGlyph(current, glyphIndexOf(c, Display::DisplaySettings::current().debug()), runningWidth);
        if (runningWidth >= rowWidth) {
            closeRow();
        }
    }
    if (!current.empty()) {
        closeRow();
    }
    return rows;
}

// ReadPara is virtual, so a subclass gets its own keys read here too. The origin is a snapshot:
// moving the text later carries the glyphs along as children and does not change initX or initY.
void ImageText::beginLayout(const std::string& name, const Utils::ParamTable& Para) {
    ReadPara(Para);
    fontName = name;
    initX = x();
    initY = y();
}

// A key missing from Para leaves its field alone, so a second layout on the same object starts
// from the settings of the first.
void ImageText::ReadPara(const Utils::ParamTable& Para) {
    readInto(Para, Fonts_FontMode, fontMode);
    readInto(Para, Fonts_BlankIndex, blankIndex);
    readInto(Para, Fonts_RowWidth, rowWidth);
    readInto(Para, Fonts_OffX, offX);
    readInto(Para, Fonts_OffY, offY);
    readInto(Para, Fonts_SortLayer, sortLayer);
    readInto(Para, Fonts_SortId, sortId);
    readInto(Para, Fonts_Align, align);
    readInto(Para, Fonts_Scale, text_scale);
    readInto(Para, Fonts_FontWidth, fontWidth);
    readInto(Para, Fonts_BlankWidth, blankWidth);
    readInto(Para, Fonts_RowHeight, rowHeight);
    readInto(Para, Fonts_UpToLowDiff, upToLowDiff);
}

// The index counts glyphs, not bytes, and also selects the template and the width. In
// DefaultFontMode "a" is 26 and the space is 67, the start value of blankIndex.
int ImageText::glyphIndexOf(std::string_view character, bool logMissing) const {
    const auto found = glyphPosition(fontMode, character);
    if (found != std::string::npos) {
        return static_cast<int>(found);
    }
    if (logMissing) {
        engine::Log::write("ERROR========== CHAR NO FIND!!!");
    }
    return blankIndex;
}

void ImageText::appendGlyph(std::vector<FontUO>& row, int index, float& runningWidth) {
    const float advance = GetFontWidth(index);
    row.emplace_back(index, advance);
    runningWidth += advance;
    if (runningWidth > maxWidth) {
        maxWidth = runningWidth;
    }
}

float ImageText::GetFontWidth(int index) const {
    return unscaledWidth(index) * text_scale;
}

// The blank is tested first, so blankWidth wins over the face's table. With blankWidth 8 and a
// scale of 2 the blank advances 16 pixels.
float ImageText::unscaledWidth(int index) const {
    if (index == blankIndex) {
        return blankWidth;
    }
    if (const float listed = listedWidth(index); listed != 0) {
        return listed;
    }
    return ruleWidth(index);
}

// For the two named faces the table must reach every non-blank index in use, even if only with
// zeros, as at throws std::out_of_range past its end.
float ImageText::listedWidth(int index) const {
    const auto at = static_cast<std::size_t>(index);
    if (fontName == "font1") {
        return widthList.at(at);
    }
    if (fontName == "font2") {
        return width2List.at(at);
    }
    return 0;
}

// Narrow and wide letters by their position in the character set.
float ImageText::ruleWidth(int index) const {
    // The positions fit DefaultFontMode, where 8 is "I", 12 is "M", 34 is "i" and 38 is "m";
    // another order gets the same corrections on whatever glyphs sit there. These cases return
    // before the small-letter deduction: with fontWidth 20 and upToLowDiff 1, "a" gets 19 but "m"
    // gets 26.
    switch (index) {
    case 8:
    case 9:
    case 31:
    case 37:
        return fontWidth - 5;
    case 12:
        return fontWidth + 3;
    case 34:
        return fontWidth - 6;
    case 35:
    case 66:
        return fontWidth - 10;
    case 38:
        return fontWidth + 6;
    default:
        break;
    }
    const bool smallLetter = index >= 26 && index <= 51;
    return smallLetter ? fontWidth - upToLowDiff : fontWidth;
}

// The blank is cloned like other glyphs, so the face needs a template at blankIndex as well.
const ImageText::GlyphTemplate& ImageText::GetFontType(int index) const {
    const auto& face = fontName == "font2" ? font2List : fontList;
    return face.at(static_cast<std::size_t>(index));
}

void ImageText::SetRowFont(int row, const std::vector<FontUO>& Arrs) {
    // The line runs through the middle of the row: with initY 100, offY 0 and rowHeight 25, row 0
    // lies at 112.5 and row 1 at 137.5.
    const float lineY = initY + offY + rowHeight * static_cast<float>(row) + rowHeight / 2;
    alignRow(placeRow(Arrs, lineY));
}

// Glyphs are children of the text's own object, so they are placed relative to the text's
// origin (initX, initY): a text that is not at its parent's origin is not offset twice.
ImageText::PlacedRow ImageText::placeRow(const std::vector<FontUO>& Arrs, float lineY) {
    PlacedRow placed;
    float pen = offX;
    for (const FontUO& glyph : Arrs) {
        engine::SceneObject& clone = cloneGlyph(glyph.index);
        // Positions mark glyph centres, hence the half advance: two glyphs of 20 pixels from offX
        // 0 sit at 10 and 30. The y difference is turned round because engine y points up.
        const float centreX = pen + glyph.width / 2;
        clone.setLocalPosition({centreX / PixelsPerUnit, (initY - lineY) / PixelsPerUnit, 0});
        placed.glyphs.push_back(&clone);
        pen += glyph.width;
        placed.width += glyph.width;
    }
    return placed;
}

engine::SceneObject& ImageText::cloneGlyph(int index) {
    engine::SceneObject& clone = GetFontType(index).instantiate(world());
    // sortId takes effect only together with a layer name.
    if (!sortLayer.empty()) {
        if (auto* renderer = clone.getComponent<engine::Renderer>()) {
            renderer->sortingLayerName = sortLayer;
            renderer->sortingOrder = sortId;
        }
    }
    if (text_scale != 1) {
        clone.setLocalScale({text_scale, text_scale, text_scale});
    }
    clone.setParent(&sceneObject(), false);
    return clone;
}

// Left and unknown values of align shift nothing. The shift leaves offX out, so a centred row is
// centred on offX: the two glyphs at 10 and 30 move by 20 to -10 and 10.
void ImageText::alignRow(const PlacedRow& placed) const {
    float shift = 0;
    if (align == alignCenter) {
        shift = placed.width / 2;
    } else if (align == alignRight) {
        shift = placed.width;
    }
    for (engine::SceneObject* glyph : placed.glyphs) {
        const engine::Vec3 p = glyph->localPosition();
        glyph->setLocalPosition({p.x - shift / PixelsPerUnit, p.y, p.z});
    }
}

} // namespace Corvel::Core::Fonts
