#pragma once
#include "core/fonts/ImageText.h"

#include <string_view>

namespace Corvel::Core::Fonts {

// A ticker: one upper-case row that scrolls leftwards one Flash pixel per frame event through
// a window TextShowWidth wide centred on the text's origin, and starts again from the right
// once it has wholly left. Hiding what lies outside the window is the owner's business.
class MoveImageTxt : public ImageText {
  public:
    static constexpr std::string_view Fonts_TextShowWidth = "textshowwidth";

    float TextShowWidth = 100;
    // The x at which the text has fully left the window.
    float min_x = 0;

    void Init(const std::string& fontName, std::string_view content, const Utils::ParamTable& Para) override;
    void RunMoveHandle();

  protected:
    void ReadPara(const Utils::ParamTable& Para) override;
    void SetRowFont(int row, const std::vector<FontUO>& Arrs) override;
};

} // namespace Corvel::Core::Fonts
