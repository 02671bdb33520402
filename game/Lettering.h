#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/fonts/ImageText.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace game {

// A line of the display face over a dark halo of copies of itself, so that it reads on the
// bright meter fill and over the bubbles as well as on the dark plates.
class Lettering {
  public:
    // Centred on the holder, in its sorting order.
    static Lettering write(Corvel::Core::Display::DisplayObjectContainer& holder, const std::string& text,
                           float scale, int sortId);
    // The face and its halo fade together; a tint of the holder would turn the halo light.
    void setAlpha(float alpha);

  private:
    engine::Ref<Corvel::Core::Fonts::ImageText> face;
    std::vector<engine::Ref<Corvel::Core::Fonts::ImageText>> halo;
};

} // namespace game
