#pragma once
#include "core/display/DisplayObject.h"
#include "core/fonts/FontUO.h"
#include "core/fonts/Glyphs.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Corvel::Core::Fonts {

// A static bitmap-font text: every character is a clone of a glyph template, laid out in rows
// with automatic and forced ("@") breaks, per-glyph advances, alignment, scale and sorting.
class ImageText : public Display::DisplayObject {
  public:
    using GlyphTemplate = engine::Template<engine::SceneObject>;

    static constexpr std::int32_t alignLeft = 1;
    static constexpr std::int32_t alignCenter = 2;
    static constexpr std::int32_t alignRight = 3;

    // Keys of the layout parameter table.
    static constexpr std::string_view Fonts_OffX = "offX";
    static constexpr std::string_view Fonts_OffY = "offY";
    static constexpr std::string_view Fonts_RowWidth = "rowWidth";
    static constexpr std::string_view Fonts_RowHeight = "rowHeight";
    static constexpr std::string_view Fonts_FontWidth = "fontWidth";
    static constexpr std::string_view Fonts_Align = "align";
    static constexpr std::string_view Fonts_SortLayer = "sortLayer";
    static constexpr std::string_view Fonts_SortId = "sortId";
    static constexpr std::string_view Fonts_Scale = "scale";
    static constexpr std::string_view Fonts_FontMode = "fontMode";
    static constexpr std::string_view Fonts_BlankIndex = "blankIndex";
    static constexpr std::string_view Fonts_BlankWidth = "blankWidth";
    static constexpr std::string_view Fonts_UpToLowDiff = "upToLowdifference";

    // The glyph order a text uses unless its layout names another: the design's 68 characters,
    // then the ones added after them, so that the blank keeps its index 67.
    static constexpr std::string_view DefaultFontMode = GlyphOrder;

    // Glyph assets of the two faces, one entry per glyph index; a width of 0 leaves the
    // advance to the width rules.
    std::vector<GlyphTemplate> fontList;
    std::vector<float> widthList;
    std::vector<GlyphTemplate> font2List;
    std::vector<float> width2List;

    // Lays `content` out once, from the text's current position. `fontName` is "font1" or
    // "font2"; any other name draws with the first face.
    virtual void Init(const std::string& fontName, std::string_view content, const Utils::ParamTable& Para);

    // The widest row measured so far, in Flash pixels.
    float FontWidth() const { return maxWidth; }
    void setFontWidth(float value) { maxWidth = value; }

  protected:
    virtual void ReadPara(const Utils::ParamTable& Para);
    virtual void SetRowFont(int row, const std::vector<FontUO>& Arrs);
    virtual float GetFontWidth(int index) const;
    virtual const GlyphTemplate& GetFontType(int index) const;

    // ReadPara, then the face and the origin of the layout.
    void beginLayout(const std::string& name, const Utils::ParamTable& Para);
    // Position of the character in fontMode, or the blank (with the log line when asked).
    int glyphIndexOf(std::string_view character, bool logMissing) const;
    // Appends one glyph; the running width grows and the widest width follows it.
    void appendGlyph(std::vector<FontUO>& row, int index, float& runningWidth);
    // Clones the glyphs of a row side by side from offX on the line `lineY`; returns their
    // objects and the row's width.
    struct PlacedRow {
        std::vector<engine::SceneObject*> glyphs;
        float width = 0;
    };
    PlacedRow placeRow(const std::vector<FontUO>& Arrs, float lineY);

    std::string fontName;
    float initX = 0;
    float initY = 0;
    std::string fontMode{DefaultFontMode};
    std::int32_t blankIndex = 67;
    float rowWidth = 500;
    float offX = 0;
    float offY = 0;
    std::string sortLayer;
    std::int32_t sortId = 0;
    std::int32_t align = alignCenter;
    float text_scale = 1;
    float fontWidth = 0;
    float blankWidth = 8;
    float rowHeight = 25;
    float upToLowDiff = 1;
    float maxWidth = 0;

  private:
    std::vector<std::vector<FontUO>> splitRows(std::string_view content);
    float unscaledWidth(int index) const;
    // The face's own width table entry; 0 when the face has none for it.
    float listedWidth(int index) const;
    float ruleWidth(int index) const;
    engine::SceneObject& cloneGlyph(int index);
    void alignRow(const PlacedRow& placed) const;
};

} // namespace Corvel::Core::Fonts
