#pragma once
#include "engine/core/Template.h"

namespace Corvel::Core::Fonts {
class MoveImageTxt;
}
namespace promotion {
class FlowAds;
}

// The cross-promotion widget as the scene's designer laid it out: a framed icon that pulses, and
// under it a masked strip where the app's line of text scrolls. Its origin is the icon's centre.
namespace scene {

engine::Template<promotion::FlowAds> flowAdsWidgetTemplate();

// The scrolling text of the widget: the stage's two faces, each glyph clipped by the strip's mask.
engine::Template<Corvel::Core::Fonts::MoveImageTxt> widgetTextTemplate();

} // namespace scene
