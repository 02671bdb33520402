#pragma once
#include "engine/core/Math.h"

namespace Corvel::Core::Display {
class DisplayObject;
}

namespace Corvel::Core::Utils {

// Flash stage coordinates (pixels, origin top left, y down) against engine coordinates
// (origin at the centre of the design area, y up, 100 pixels to the unit). Conversions give
// engine-frame pixels; divide by 100 (getRealPos) for engine units. The overloads taking a
// parent convert only for children of the stage: other parents' children are plain offsets.
class CoordinateSystem {
    // The class-wide values live in one record so that reset() brings back every start value.
    struct Values {
        float Engine_DesignWidth = 4.8f;
        float Engine_DesignHeight = 8.0f;
        float Flash_DesignWidth = 480.0f;
        float Flash_DesignHeight = 800.0f;
        float XRatio = 1.0f;
        float YRatio = 1.0f;
        float Engine_Clip_Width = 0.0f;
        float Engine_Clip_Height = 0.0f;
        float Flash_Clip_width = 0.0f;
        float Flash_Clip_height = 0.0f;
    };
    static Values values;

  public:
    static inline float& Engine_DesignWidth = values.Engine_DesignWidth;
    static inline float& Engine_DesignHeight = values.Engine_DesignHeight;
    static inline float& Flash_DesignWidth = values.Flash_DesignWidth;
    static inline float& Flash_DesignHeight = values.Flash_DesignHeight;
    static inline float& XRatio = values.XRatio;
    static inline float& YRatio = values.YRatio;
    static inline float& Engine_Clip_Width = values.Engine_Clip_Width;
    static inline float& Engine_Clip_Height = values.Engine_Clip_Height;
    static inline float& Flash_Clip_width = values.Flash_Clip_width;
    static inline float& Flash_Clip_height = values.Flash_Clip_height;

    // Every class-wide value as a fresh process has it.
    static void reset() { values = Values{}; }

    static float FlashXToEngineX(float x);
    static float FlashYToEngineY(float y);
    static float FlashXToEngineX(const Display::DisplayObject* parent, float x);
    static float FlashYToEngineY(const Display::DisplayObject* parent, float y);

    static float EngineXToFlashX(float x);
    static float EngineYToFlashY(float y);
    // `pos` in engine units.
    static float EngineXToFlashX(engine::Vec3 pos);
    static float EngineYToFlashY(engine::Vec3 pos);
    static float EngineXToFlashX(const Display::DisplayObject* parent, float x);
    static float EngineYToFlashY(const Display::DisplayObject* parent, float y);

    static engine::Vec3 EngineVecToFlash(engine::Vec3 pos);
    // Still in pixels.
    static engine::Vec3 FlsahVerToEngine(engine::Vec3 pos);

    static float RotationFlashToEngine(float r) { return -r; }
    static float getRealPos(float d) { return d / 100.0f; }

    static void Reinit(float ClipW, float ClipH);

  private:
    // The stage size the formulas use: design size in portrait, clip size in landscape.
    static float stageWidth();
    static float stageHeight();
    static bool isStage(const Display::DisplayObject* parent);
};

inline CoordinateSystem::Values CoordinateSystem::values{};

} // namespace Corvel::Core::Utils
