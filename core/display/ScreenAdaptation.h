#pragma once
#include "core/display/AdapteInterface.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class ImmediateDraw;
class SceneObject;
} // namespace engine

namespace Corvel::Core::Display {

// Sits on the camera's scene object: fits the camera to the device screen once at start-up,
// records how much of the design area is cut off, and runs the post-render step that lets the
// current page draw lines over the frame.
class ScreenAdaptation : public AdapteInterface {
    // The class-wide values live in one record so that reset() brings back every start value.
    struct Values {
        float min_width = 480;
        float min_height = 800;
        float min_main_ad_width = 480;
        float min_main_ad_height = 480;
        float width = 480;
        float height = 800;
        float maxRatio = 0.75f;
        float MainAdShowRatio = 0.65f;
        float AdaptionMainRatio = 0.72f;
        float clip_engine_width = 0;
        float clip_engine_height = 0;
        float clip_flash_width = 0;
        float clip_flash_height = 0;
        engine::Ref<AdapteInterface> curPage;
        bool canDraw = false;
    };
    static Values values;

  public:
    // Class-wide; the game data installs the start-up values before the adaptation runs.
    static inline float& min_width = values.min_width;
    static inline float& min_height = values.min_height;
    static inline float& min_main_ad_width = values.min_main_ad_width;
    static inline float& min_main_ad_height = values.min_main_ad_height;
    // Design size in pixels.
    static inline float& width = values.width;
    static inline float& height = values.height;
    // Largest screen ratio shown without cropping to the limit.
    static inline float& maxRatio = values.maxRatio;
    static inline float& MainAdShowRatio = values.MainAdShowRatio;
    static inline float& AdaptionMainRatio = values.AdaptionMainRatio;
    // Half of the design area cut off, horizontally (landscape) or vertically (portrait).
    static inline float& clip_engine_width = values.clip_engine_width;
    static inline float& clip_engine_height = values.clip_engine_height;
    static inline float& clip_flash_width = values.clip_flash_width;
    static inline float& clip_flash_height = values.clip_flash_height;
    // The page shown now; pages set it when shown and clear it when disposed.
    static inline engine::Ref<AdapteInterface>& curPage = values.curPage;
    // Enables the post-render step.
    static inline bool& canDraw = values.canDraw;

    // Every class-wide value as a fresh process has it.
    static void reset() { values = Values{}; }

    // Frame bars of the scene, shown outside the design area; either may be unset.
    engine::Ref<engine::SceneObject> Kuang_Top;
    engine::Ref<engine::SceneObject> Kuang_Buttom;

    // Fits the camera of this scene object to the screen.
    void Adaptation() override;
    void init() { Adaptation(); }

    // While the current page's "GLdraw" runs, the pen it draws its lines with; null otherwise.
    static engine::ImmediateDraw* lineDraw();

    // Installs the post-render step next to this component.
    void onStart() override;

  private:
    static void recordScreenRatio(float screenRatio);
    void fitLandscape(engine::Camera& camera, engine::Vec2 screen) const;
    void fitPortrait(engine::Camera& camera, engine::Vec2 screen) const;
    static void drawCurrentPage(engine::ImmediateDraw& pen);
};

inline ScreenAdaptation::Values ScreenAdaptation::values{};

} // namespace Corvel::Core::Display
