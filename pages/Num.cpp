/*
 * Builds ten digit sprites for one slot and switches their visibility, so a changing number
 * creates no new objects. currentNum remembers which sprite is showing, which lets setNum hide
 * just that one.
 */
#include "pages/Num.h"

#include "engine/Log.h"

namespace game {

namespace {
constexpr std::int32_t DigitCount = 10;
}

const std::vector<Num::DigitTemplate>& Num::glyphs() const {
    return NumName == "HighNum" ? HighNum : ScoreNum;
}

void Num::init(const std::string& type, bool show, float size, const std::string& sortName,
               std::int32_t sortid) {
    NumName = type;
    _isShow = show;
    const auto& set = glyphs();
    // A short glyph set stops before any sprite is made; NumberArray stays empty and
    // showDigitSprite then ignores every digit.
    if (set.size() < static_cast<std::size_t>(DigitCount)) {
        engine::Log::write("Num: glyph set " + type + " lacks digits");
        return;
    }
    for (std::int32_t d = 0; d < DigitCount; ++d) {
        auto& digit = set[static_cast<std::size_t>(d)].instantiate(world());
        addChild(&digit);
        digit.SetFlashPostion(0, 0);
        digit.setScale(size);
        if (!sortName.empty()) {
            digit.rendererLayer(sortName, sortid);
        }
        NumberArray.emplace_back(&digit);
    }
    showOnlyZero();
}

void Num::setNum(std::int32_t d) {
    if (d < 0) {
        setVisible(false);
        showDigitSprite(currentNum, false);
        currentNum = 0;
        return;
    }
    setVisible(true);
    // Going from 3 to 7 hides sprite 3 and then shows sprite 7; setting 7 again skips the hiding.
    if (d != currentNum) {
        showDigitSprite(currentNum, false);
    }
    currentNum = d;
    showDigitSprite(d, true);
}

// Unlike setNum(-1), this leaves a visible 0 when the slot was initialised with show true.
void Num::Reset() {
    currentNum = 0;
    showOnlyZero();
}

// The rest state: only digit 0 can show, and the slot shows it only for full-width displays.
void Num::showOnlyZero() {
    for (std::int32_t d = 1; d < static_cast<std::int32_t>(NumberArray.size()); ++d) {
        showDigitSprite(d, false);
    }
    showDigitSprite(0, _isShow);
    setVisible(_isShow);
}

void Num::showDigitSprite(std::int32_t d, bool show) {
    if (d < 0 || d >= static_cast<std::int32_t>(NumberArray.size())) {
        return;
    }
    if (auto* sprite = NumberArray[static_cast<std::size_t>(d)].get()) {
        sprite->setVisible(show);
    }
}

} // namespace game
