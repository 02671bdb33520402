/*
 * Runs the glow of the map marker: Init() adopts it and starts its endless animation,
 * SetLightGone() switches it off and on around a walk, and Dispose() stops it. With no glow set,
 * the marker works without one.
 */
#include "pages/LevelIcon.h"

#include "core/display/anim/AnimRotation.h"
#include "core/utils/ParamTable.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace pages {

namespace {
constexpr float LightComesBackSeconds = 0.4f;
} // namespace

void LevelIcon::Init() {
    auto* glow = light.get();
    if (!glow) {
        return;
    }
    addChild(glow, true);
    glow->Init(Corvel::Core::Utils::paramTable({{"isLoop", true}, {"autoStart", true}}));
}

void LevelIcon::SetLightGone(bool BOOL) {
    auto* glow = light.get();
    if (!glow) {
        return;
    }
    engine::SceneObject& object = glow->sceneObject();
    if (BOOL) {
        object.setActive(false);
        return;
    }
    object.setActive(true);
    engine::Tween::scaleFrom(
        object, engine::params({{"scale", engine::List{0.0f, 0.0f, 0.0f}}, {"time", LightComesBackSeconds}}));
}

void LevelIcon::Dispose() {
    if (deleted()) {
        return;
    }
    // The animation is stopped while the glow is still there, before the base class disposes of
    // the container.
    if (auto* glow = light.get()) {
        glow->StopAnim();
    }
    DisplayObjectContainer::Dispose();
}

} // namespace pages
