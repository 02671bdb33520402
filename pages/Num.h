#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One digit slot of a score display: ten digit sprites of one glyph set, one shown at a time.
class Num : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    using DigitTemplate = engine::Template<Corvel::Core::Display::DisplayObject>;

    // type: "ScoreNum" or "HighNum"; show: the slot shows a 0 while it has nothing else to show.
    void init(const std::string& type, bool show, float size, const std::string& sortName,
              std::int32_t sortid);
    // 0-9 shows that digit; -1 hides the slot.
    void setNum(std::int32_t d);
    void Reset();

    std::vector<DigitTemplate> ScoreNum;
    std::vector<DigitTemplate> HighNum;
    std::string NumName;
    std::int32_t currentNum = 0;
    std::vector<engine::Ref<Corvel::Core::Display::DisplayObject>> NumberArray;
    bool _isShow = false;

  private:
    const std::vector<DigitTemplate>& glyphs() const;
    void showDigitSprite(std::int32_t d, bool show);
    void showOnlyZero();
};

} // namespace game
