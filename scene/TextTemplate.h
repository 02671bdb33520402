#pragma once
#include "engine/core/Template.h"

namespace Corvel::Core::Fonts {
class ImageText;
}

namespace scene {

// The stage's text template: both bitmap faces ("font1", "font2") as glyph templates, one per
// glyph of the face's order, with the advance widths measured from the art.
engine::Template<Corvel::Core::Fonts::ImageText> imageTextTemplate();

} // namespace scene
