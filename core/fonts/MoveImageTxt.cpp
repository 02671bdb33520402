/*
 * Runs a single row of glyphs as an endless ticker: Init builds the row once, and RunMoveHandle
 * then moves the whole object on each frame event. Measuring has to precede min_x, which is
 * computed from maxWidth.
 */
#include "core/fonts/MoveImageTxt.h"

#include "core/events/Event.h"
#include "core/fonts/Glyphs.h"

#include <cctype>
#include <string>

namespace Corvel::Core::Fonts {

namespace {

std::string upperCase(std::string_view text) {
    std::string upper(text);
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace

void MoveImageTxt::Init(const std::string& name, std::string_view content, const Utils::ParamTable& Para) {
    beginLayout(name, Para);
    // One row whatever its length: "@" has no meaning here and there is no width limit.
    std::vector<FontUO> row;
    float runningWidth = 0;
    const std::string shown = upperCase(content);
    for (std::string_view c : splitGlyphs(shown)) {
        appendGlyph(row, glyphIndexOf(c, true), runningWidth);
    }
    SetRowFont(0, row);
    // With a window of 100 and a row of 300 this is -350, where the row's right end meets the
    // window's left edge at -50.
    min_x = -TextShowWidth / 2 - maxWidth;
    addEventListener(Events::Event::ENTER_FRAME,
                     Events::EventHandlerFunction::bind(this, &MoveImageTxt::RunMoveHandle));
}

void MoveImageTxt::ReadPara(const Utils::ParamTable& Para) {
    ImageText::ReadPara(Para);
    if (Utils::hasParam(Para, Fonts_TextShowWidth)) {
        TextShowWidth = Para[Fonts_TextShowWidth].asFloat(TextShowWidth);
    }
}

// The row is not aligned, since the scroll limits take the text's x as its left end.
void MoveImageTxt::SetRowFont(int /*row*/, const std::vector<FontUO>& Arrs) {
    placeRow(Arrs, initY + offY);
}

void MoveImageTxt::RunMoveHandle() {
    SetFlashPostion(x() - 1, y());
    if (x() < min_x) {
        SetFlashPostion(TextShowWidth / 2, y());
    }
}

} // namespace Corvel::Core::Fonts
