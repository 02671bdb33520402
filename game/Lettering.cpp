#include "game/Lettering.h"

#include "core/display/Stage.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Math.h"

#include <array>

namespace game {

using Corvel::Core::Fonts::ImageText;

namespace {

// The glyphs' own outline colour.
constexpr engine::Color HaloColour{0.07f, 0.03f, 0.16f, 1};
// Design pixels at scale 1, around the face and a little more below it, as a shadow falls.
constexpr std::array<engine::Vec2, 5> HaloOffsets{{{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {1.5f, 3}}};

ImageText* caption(Corvel::Core::Display::DisplayObjectContainer& holder, const std::string& text,
                   float scale, int sortId, engine::Vec2 offset) {
    Corvel::Core::Display::Stage* stage =
        holder.stage() ? holder.stage() : Corvel::Core::Display::Stage::current();
    if (!stage) {
        return nullptr;
    }
    return stage->addCaption(&holder, "font1", text,
                             Corvel::Core::Utils::paramTable({{"offX", offset.x * scale},
                                                              {"offY", -12.0f + offset.y * scale},
                                                              {"fontWidth", 17.0f},
                                                              {"sortLayer", "GroundLayer"},
                                                              {"sortId", sortId},
                                                              {"scale", scale},
                                                              {"align", ImageText::alignCenter}}));
}

} // namespace

// The halo goes first: at the same sorting order, what comes later in the tree is drawn on top.
Lettering Lettering::write(Corvel::Core::Display::DisplayObjectContainer& holder, const std::string& text,
                           float scale, int sortId) {
    Lettering lettering;
    for (const engine::Vec2 offset : HaloOffsets) {
        if (ImageText* copy = caption(holder, text, scale, sortId, offset)) {
            copy->setColor(HaloColour);
            lettering.halo.emplace_back(copy);
        }
    }
    lettering.face = caption(holder, text, scale, sortId, {0, 0});
    return lettering;
}

// The halo fades ahead of the face, so a fading line never leaves a dark smudge behind it.
void Lettering::setAlpha(float alpha) {
    for (const auto& copy : halo) {
        if (ImageText* shown = copy.get()) {
            shown->setColor({HaloColour.r, HaloColour.g, HaloColour.b, alpha * alpha});
        }
    }
    if (ImageText* shown = face.get()) {
        shown->setAlpha(alpha);
    }
}

} // namespace game
