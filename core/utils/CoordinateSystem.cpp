/*
 * Converts positions between the stage's top-left, y-down frame and the engine's centred, y-up
 * frame. Every stage conversion reads the stage size at the time of the call, so a change of
 * orientation or clip size affects later calls but not earlier results.
 */
#include "core/utils/CoordinateSystem.h"

#include "core/display/DisplaySettings.h"
#include "core/display/Stage.h"

namespace Corvel::Core::Utils {

float CoordinateSystem::stageWidth() {
    return Display::DisplaySettings::current().portrait() ? Flash_DesignWidth : Flash_Clip_width;
}

float CoordinateSystem::stageHeight() {
    return Display::DisplaySettings::current().portrait() ? Flash_DesignHeight : Flash_Clip_height;
}

bool CoordinateSystem::isStage(const Display::DisplayObject* parent) {
    return parent && parent->isStage();
}

// In portrait with the 480 by 800 design size, Flash (0, 0) becomes (-240, 400).
float CoordinateSystem::FlashXToEngineX(float x) {
    return x - stageWidth() / 2;
}

float CoordinateSystem::FlashYToEngineY(float y) {
    return stageHeight() / 2 - y;
}

float CoordinateSystem::FlashXToEngineX(const Display::DisplayObject* parent, float x) {
    return isStage(parent) ? FlashXToEngineX(x) : x;
}

// Off the stage only the y direction differs, so the sign alone changes. A null parent counts as
// off the stage.
float CoordinateSystem::FlashYToEngineY(const Display::DisplayObject* parent, float y) {
    return isStage(parent) ? FlashYToEngineY(y) : -y;
}

float CoordinateSystem::EngineXToFlashX(float x) {
    return x + stageWidth() / 2;
}

float CoordinateSystem::EngineYToFlashY(float y) {
    return stageHeight() / 2 - y;
}

// Units become pixels before the origin moves: x = 1 gives 100 + 240 = 340 in portrait.
float CoordinateSystem::EngineXToFlashX(engine::Vec3 pos) {
    return EngineXToFlashX(pos.x * 100);
}

float CoordinateSystem::EngineYToFlashY(engine::Vec3 pos) {
    return EngineYToFlashY(pos.y * 100);
}

float CoordinateSystem::EngineXToFlashX(const Display::DisplayObject* parent, float x) {
    return isStage(parent) ? EngineXToFlashX(x) : x;
}

float CoordinateSystem::EngineYToFlashY(const Display::DisplayObject* parent, float y) {
    return isStage(parent) ? EngineYToFlashY(y) : -y;
}

engine::Vec3 CoordinateSystem::EngineVecToFlash(engine::Vec3 pos) {
    return {EngineXToFlashX(pos), EngineYToFlashY(pos), pos.z};
}

engine::Vec3 CoordinateSystem::FlsahVerToEngine(engine::Vec3 pos) {
    return {FlashXToEngineX(pos.x), FlashYToEngineY(pos.y), pos.z};
}

// Sets pixel and unit sizes together so they agree. While the clip size is still 0, landscape
// conversions do not move the origin.
void CoordinateSystem::Reinit(float ClipW, float ClipH) {
    Flash_Clip_width = ClipW;
    Flash_Clip_height = ClipH;
    Engine_Clip_Width = ClipW / 100;
    Engine_Clip_Height = ClipH / 100;
}

} // namespace Corvel::Core::Utils
