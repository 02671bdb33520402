#pragma once
// Accessors: a property p reads through p() and writes through setP(v), with the framework's
// spellings kept (Postion() / setPostion(), alpha() / setAlpha(), framerate() / setFramerate()).
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/utils/DynamicObject.h"
#include "core/utils/Point.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class SpriteMask;
}

// Pages live above the framework; a display object only needs to recognise them.
class PageInterface;

namespace Corvel::Core::Display {

class DisplayObjectContainer;
class Stage;

class IAdapte {
  public:
    virtual ~IAdapte() = default;
    virtual void Adapte() = 0;
};

// A Flash display object on an engine scene object: Flash position (pixels relative to the
// display parent, y down), rotation, scale, opacity and visibility translated into the scene
// object's transform, renderer and collider, plus the throttled frame event.
class DisplayObject : public Events::EventDispatcher, public IAdapte {
  public:
    enum class GraphicsLineType { graphicscolorLine = 0, graphicsbitmapLine = 1 };

    // Counts every addChild of the run; the first child ever added gets number 1.
    static inline std::int32_t OBEJCT_ID = 0;
    // Every class-wide value as a fresh process has it.
    static void reset() { OBEJCT_ID = 0; }

    // --- position and transform -------------------------------------------------------
    float x() const { return display_mc_x; }
    void setX(float value);
    float y() const { return display_mc_y; }
    void setY(float value);
    Utils::Point Postion() const { return {display_mc_x, display_mc_y}; }
    void setPostion(const Utils::Point& value);
    void SetFlashPostion(float x, float y);
    // Engine-frame pixels, written as the local position.
    void SetPostion(float x, float y);
    float z() const { return display_mc_z; }
    void setZ(float value);
    // true: re-apply the stored Flash position; false: read it back from the scene object.
    void ReSetPostion(bool reset);
    void ReSetScaleX();
    void ReSetScaleY();
    float worldX() const;
    float worldY() const;
    void localToGlobal(Utils::Point& point) const;
    void globalToLocal(Utils::Point& point) const;
    float localXToGlobalX(float v) const { return worldX() + v; }
    float localYToGlobalY(float v) const { return worldY() + v; }
    float globalXToLocalX(float v) const { return v - worldX(); }
    float globalYToLocalY(float v) const { return v - worldY(); }
    // Degrees, clockwise.
    float rotation() const { return display_mc_rotation; }
    void setRotation(float value);
    float scaleX() const;
    void setScaleX(float value);
    float scaleY() const;
    void setScaleY(float value);
    float scale() const;
    void setScale(float value);
    float width() const;
    void setWidth(float value);
    float height() const;
    void setHeight(float value);
    void SetSourceWidth(float w) { display_mc_width = w; }
    void SetSourceHeight(float h) { display_mc_height = h; }

    // --- appearance --------------------------------------------------------------------
    float alpha() const { return display_mc_alpha; }
    // White at that opacity, on this scene object and everything below it.
    void setAlpha(float value);
    void setColor(engine::Color value);
    bool visible() const;
    // Also switches the collider, so a hidden object takes no pointer input.
    void setVisible(bool value);
    void rendererLayer(const std::string& layerName, int layerId);
    // Added to the scene object on first use.
    engine::SpriteMask& mask();
    bool colliderEnable() const;
    void setColliderEnable(bool value);

    // --- hierarchy and services --------------------------------------------------------
    DisplayObjectContainer* parent() const;
    // The page the object belongs to, and the same page as a display object.
    PageInterface* root() const;
    DisplayObject* rootObject() const;
    // Its own reference, else the stage of its root page, up the chain of roots.
    Stage* stage() const;
    void setStage(Stage* value);
    // Framework-internal, called by containers.
    void SetParent(DisplayObjectContainer* container);
    void SetRoot(DisplayObject* page);
    // Pages and the stage answer themselves (cheaper than a cast on paths run every frame).
    virtual PageInterface* asPage() { return nullptr; }
    virtual bool isStage() const { return false; }

    // Milliseconds since the game started.
    float getTimer() const;
    bool deleted() const { return display_mc_deleted; }
    bool isFrameRunning() const { return display_mc_runing; }
    std::int32_t objectId() const { return display_mc_id; }
    void setObjectId(std::int32_t value) { display_mc_id = value; }
    std::int32_t framerate() const { return display_mc_framerate; }
    void setFramerate(std::int32_t value);
    float framespeed() const { return display_mc_speed; }
    void setFramespeed(float value) { display_mc_speed = value; }

    // The property bag; an absent key reads as empty.
    engine::Value item(const std::string& key) const;
    void setItem(const std::string& key, engine::Value value);
    void clearHasObejcts() { display_has_obejcts.reset(); }

    // Pointer position in stage coordinates, and relative to this object.
    float worldMouseX() const;
    float worldMouseY() const;
    float mouseX() const { return worldMouseX() - worldX(); }
    float mouseY() const { return worldMouseY() - worldY(); }

    // `point` in stage coordinates; true when this object's own 2D collider is the one the
    // engine picks there.
    virtual bool hitTest(const Utils::Point& point) const;
    void Adapte() override;

    // --- listeners: Event.ENTER_FRAME starts and stops the frame event -----------------
    using EventDispatcher::addEventListener;
    using EventDispatcher::removeEventListener;
    void addEventListener(std::string_view eventName, Events::EventHandlerFunction handler) override;
    void addEventListener(std::string_view eventName, Events::DataEventHandlerFunction handler) override;
    void removeEventListener(std::string_view eventName,
                             const Events::EventHandlerFunction& handler) override;
    void removeEventListener(std::string_view eventName,
                             const Events::DataEventHandlerFunction& handler) override;
    void clearEvents() override;

    void Dispose() override;

    void onUpdate() override;
    void onDestroy() override;
    // Answers "Dispose".
    bool call(std::string_view name, const engine::Value& arg) override;

  protected:
    friend class DisplayObjectContainer;
    // What a container's removeChild(child, true) runs: the disposal of the most specific of
    // MovieClip, Sprite, DisplayObjectContainer, InteractiveObject, DisplayObject.
    virtual void disposeAsChild();
    void stopFrameEvent() { display_mc_runing = false; }

  private:
    template <class Handler> void addWithFrameRule(std::string_view eventName, Handler handler);
    template <class Handler> void removeWithFrameRule(std::string_view eventName, const Handler& handler);
    void startFrameEvent();
    void applyColor(engine::Color color);
    Utils::DynamicObject& bag();

    std::int32_t display_mc_id = 0;
    bool display_mc_deleted = false;
    bool display_mc_runing = false;
    float display_mc_speed = 0.02f;
    double display_mc_lastTime = 0;
    float display_mc_x = 0;
    float display_mc_y = 0;
    float display_mc_z = 0;
    float display_mc_alpha = 1;
    float display_mc_width = 0;
    float display_mc_height = 0;
    float display_mc_scalex = 1;
    float display_mc_scaley = 1;
    float display_mc_rotation = 0;
    std::int32_t display_mc_framerate = 50;
    engine::Ref<DisplayObject> display_mc_root;
    engine::Ref<Stage> display_mc_stage;
    engine::Ref<DisplayObjectContainer> display_mc_parent;
    engine::Ref<engine::SpriteMask> display_mc_mask;
    std::unique_ptr<Utils::DynamicObject> display_has_obejcts;
    // Set while the engine tears the scene object down, so Dispose knows it is on that path.
    bool destroyedByEngine = false;
};

} // namespace Corvel::Core::Display
