/*
 * Wraps an engine scene object so that it can be placed, scaled, tinted, nested and listened to in
 * Flash coordinates. Position and the x and y scale are held twice, in the display_mc_ fields and
 * in the engine transform: setX, setY, setScaleX and setScaleY write both, and the ReSet methods
 * bring the two back in step. Conversion of a position depends on the parent. Adding an
 * ENTER_FRAME listener starts a timer that onUpdate checks against the world clock. Disposal may
 * start from a Dispose call or from the engine, and display_mc_deleted keeps the clean-up from
 * running again once it has been done.
 */
#include "core/display/DisplayObject.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/DisplaySettings.h"
#include "core/display/ScreenAdaptation.h"
#include "core/display/Stage.h"
#include "core/utils/CoordinateSystem.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Renderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteMask.h"

#include <cmath>
#include <functional>
#include <string>

namespace Corvel::Core::Display {

using Utils::CoordinateSystem;

namespace {

// Clock steps that are exact multiples of the interval must not slip a frame through rounding.
constexpr double FrameTolerance = 1e-6;

} // namespace

// --- position and transform -----------------------------------------------------------------

void DisplayObject::setX(float value) {
    // The cached y goes along because both axes are converted and written together.
    SetFlashPostion(value, display_mc_y);
}

void DisplayObject::setY(float value) {
    SetFlashPostion(display_mc_x, value);
}

void DisplayObject::setPostion(const Utils::Point& value) {
    SetFlashPostion(value.x(), value.y());
}

// The cache keeps the Flash values as given, while the transform gets them converted relative to
// the current parent. The same x and y can therefore mean another engine position under another
// parent.
void DisplayObject::SetFlashPostion(float x, float y) {
    display_mc_x = x;
    display_mc_y = y;
    SetPostion(CoordinateSystem::FlashXToEngineX(parent(), x),
               CoordinateSystem::FlashYToEngineY(parent(), y));
}

// Takes converted coordinates at 100 to one engine unit, so x = 250 is written as 2.5. The cached
// Flash position is not updated here; a direct caller needs ReSetPostion(false) to bring it in
// line.
void DisplayObject::SetPostion(float x, float y) {
    engine::SceneObject& object = sceneObject();
    object.setLocalPosition({x / 100, y / 100, object.localPosition().z});
}

// Unlike x and y, z goes to the transform as it is, with no conversion and no division by 100.
void DisplayObject::setZ(float value) {
    display_mc_z = value;
    engine::SceneObject& object = sceneObject();
    const engine::Vec3 local = object.localPosition();
    object.setLocalPosition({local.x, local.y, value});
}

// With true the cache wins and is written to the transform again, which is needed when the parent
// used for the conversion has changed. With false the transform wins and the cache is worked out
// from it.
void DisplayObject::ReSetPostion(bool reset) {
    if (reset) {
        SetFlashPostion(display_mc_x, display_mc_y);
        return;
    }
    const engine::Vec3 local = sceneObject().localPosition();
    // The factor of 100 undoes the division in SetPostion before the conversion back to Flash.
    display_mc_x = CoordinateSystem::EngineXToFlashX(parent(), local.x * 100);
    display_mc_y = CoordinateSystem::EngineYToFlashY(parent(), local.y * 100);
}

// setScaleY writes both cached factors, so a scale put directly on the transform has to be read
// back first, or the next setScaleY restores the old x factor.
void DisplayObject::ReSetScaleX() {
    display_mc_scalex = sceneObject().localScale().x;
}

void DisplayObject::ReSetScaleY() {
    display_mc_scaley = sceneObject().localScale().y;
}

float DisplayObject::worldX() const {
    // No parent is passed to the conversion, since a world position is already independent of the
    // hierarchy.
    return CoordinateSystem::EngineXToFlashX(sceneObject().worldPosition().x * 100);
}

float DisplayObject::worldY() const {
    return CoordinateSystem::EngineYToFlashY(sceneObject().worldPosition().y * 100);
}

// Shifts the point by this object's world origin and nothing more: rotation and scale are not
// applied, so the result is a true conversion for an unrotated, unscaled object.
void DisplayObject::localToGlobal(Utils::Point& point) const {
    point.offset(worldX(), worldY());
}

void DisplayObject::globalToLocal(Utils::Point& point) const {
    point.offset(-worldX(), -worldY());
}

void DisplayObject::setRotation(float value) {
    display_mc_rotation = value;
    // A NaN is logged and kept in the cache, but it does not reach the transform, which stays at
    // its former rotation.
    if (std::isnan(value)) {
        engine::Log::write("is Nan============NaN");
        return;
    }
    sceneObject().setWorldRotation(CoordinateSystem::RotationFlashToEngine(value));
}

float DisplayObject::scaleX() const {
    return sceneObject().localScale().x;
}

void DisplayObject::setScaleX(float value) {
    display_mc_scalex = value;
    sceneObject().setLocalScale({display_mc_scalex, display_mc_scaley, 1});
}

float DisplayObject::scaleY() const {
    return sceneObject().localScale().y;
}

void DisplayObject::setScaleY(float value) {
    display_mc_scaley = value;
    sceneObject().setLocalScale({display_mc_scalex, display_mc_scaley, 1});
}

// One number can stand for both axes when they are equal; if they differ, this is logged and the x
// factor is returned.
float DisplayObject::scale() const {
    const engine::Vec3 local = sceneObject().localScale();
    if (local.x != local.y) {
        engine::Log::write("error========transform.localScale.x!=transform.localScale.y");
    }
    return local.x;
}

void DisplayObject::setScale(float value) {
    sceneObject().setLocalScale({value, value, value});
}

// The size is the source width times the current x scale: 200 at a scale of 0.5 gives 100. A
// source width of 0 means it was not set, so the result is 0 and a log line.
float DisplayObject::width() const {
    if (display_mc_width == 0) {
        engine::Log::write("error========not set mc source width");
        return 0;
    }
    return display_mc_width * scaleX();
}

// Resizes by scale and leaves the source width alone: 300 on a source width of 200 sets scaleX to
// 1.5. The check for 0 also keeps the division valid.
void DisplayObject::setWidth(float value) {
    if (display_mc_width == 0) {
        engine::Log::write("error========not set mc source width");
        return;
    }
    setScaleX(value / display_mc_width);
}

float DisplayObject::height() const {
    if (display_mc_height == 0) {
        engine::Log::write("error========not set mc source height");
        return 0;
    }
    return display_mc_height * scaleY();
}

void DisplayObject::setHeight(float value) {
    if (display_mc_height == 0) {
        engine::Log::write("error========not set mc source height");
        return;
    }
    setScaleY(value / display_mc_height);
}

// --- appearance -----------------------------------------------------------------------------

namespace {

// A renderer with no material list is tinted through its main material. Otherwise each material
// takes the colour in the first slot it has, _TintColor before _Color, with mainColor as the
// fallback.
void tintRenderer(engine::Renderer& renderer, engine::Color color) {
    auto& materials = renderer.materials();
    if (materials.empty()) {
        renderer.mainMaterial().mainColor = color;
        return;
    }
    for (engine::Material& material : materials) {
        if (material.hasColor("_TintColor")) {
            material.setColor("_TintColor", color);
        } else if (material.hasColor("_Color")) {
            material.setColor("_Color", color);
        } else {
            material.mainColor = color;
        }
    }
}

// Walks the scene objects themselves, so descendants that are not display objects are tinted too.
void tintSubtree(engine::SceneObject& object, engine::Color color) {
    for (const auto& child : object.children()) {
        tintSubtree(*child, color);
    }
    if (auto renderer = object.getComponent<engine::Renderer>()) {
        tintRenderer(*renderer, color);
    }
}

} // namespace

void DisplayObject::applyColor(engine::Color color) {
    tintSubtree(sceneObject(), color);
}

void DisplayObject::setAlpha(float value) {
    display_mc_alpha = value;
    // The tint is white with the given alpha and replaces the stored colour, so a colour set
    // earlier through setColor is lost across the subtree.
    applyColor({1, 1, 1, value});
}

void DisplayObject::setColor(engine::Color value) {
    applyColor(value);
}

bool DisplayObject::visible() const {
    // This is the object's own flag: it stays true while an inactive ancestor keeps the object off
    // the screen.
    return sceneObject().activeSelf();
}

void DisplayObject::setVisible(bool value) {
    // Returning early leaves the collider as it is, so setVisible(true) on a visible object does
    // not turn on a collider that was switched off separately.
    if (value == visible()) {
        return;
    }
    sceneObject().setActive(value);
    setColliderEnable(value);
}

void DisplayObject::rendererLayer(const std::string& layerName, int layerId) {
    if (auto renderer = sceneObject().getComponent<engine::Renderer>()) {
        renderer->sortingLayerName = layerName;
        renderer->sortingOrder = layerId;
    }
}

engine::SpriteMask& DisplayObject::mask() {
    // The mask component is added on the first request and the same one is returned afterwards, so
    // merely asking for it changes the scene object.
    if (!display_mc_mask) {
        display_mc_mask = &sceneObject().addComponent<engine::SpriteMask>();
    }
    return *display_mc_mask;
}

// The engine has 2D colliders only, so the 3D fallback of the rule never applies.
bool DisplayObject::colliderEnable() const {
    auto collider = sceneObject().getComponent<engine::BoxCollider2D>();
    // An object without a collider counts as enabled, though setColliderEnable has no effect on
    // it.
    return collider ? collider->enabled() : true;
}

void DisplayObject::setColliderEnable(bool value) {
    if (auto collider = sceneObject().getComponent<engine::BoxCollider2D>()) {
        collider->setEnabled(value);
    }
}

// --- hierarchy and services -----------------------------------------------------------------

DisplayObjectContainer* DisplayObject::parent() const {
    return display_mc_parent.get();
}

PageInterface* DisplayObject::root() const {
    DisplayObject* page = rootObject();
    return page ? page->asPage() : nullptr;
}

DisplayObject* DisplayObject::rootObject() const {
    return display_mc_root.get();
}

// Follows the chain of roots, starting with this object, and returns the first stage found. A page
// may be its own root, and the check inside the loop stops the walk there instead of repeating it
// for ever.
Stage* DisplayObject::stage() const {
    for (const DisplayObject* object = this; object; object = object->rootObject()) {
        if (Stage* found = object->display_mc_stage.get()) {
            return found;
        }
        if (object->rootObject() == object) {
            break;
        }
    }
    return nullptr;
}

void DisplayObject::setStage(Stage* value) {
    display_mc_stage = value;
}

// A null container hides the object, and a real one shows it again if it was inactive. The
// position is not converted anew for the new parent.
void DisplayObject::SetParent(DisplayObjectContainer* container) {
    std::string_view chosen = Events::Event::REMOVED_FROM_STAGE;
    if (!container) {
        setVisible(false);
    } else {
        if (!sceneObject().activeSelf()) {
            setVisible(true);
        }
        chosen = Events::Event::ADDED_TO_STAGE;
    }
    // The event goes out before the parent is replaced, so a listener that calls parent() still
    // gets the previous one.
    dispatchEvent(chosen);
    display_mc_parent = container;
}

void DisplayObject::SetRoot(DisplayObject* page) {
    display_mc_root = page;
    // A stage that is already held is kept. Otherwise it is looked up through the page once, at
    // this moment, and may still come out null.
    if (!display_mc_stage && page) {
        display_mc_stage = page->stage();
    }
}

float DisplayObject::getTimer() const {
    return world().time() * 1000;
}

void DisplayObject::setFramerate(std::int32_t value) {
    // Zero and negative rates are ignored, which also keeps the division below valid. A rate of 25
    // gives an interval of 0.04.
    if (value == display_mc_framerate || value <= 0) {
        return;
    }
    display_mc_framerate = value;
    display_mc_speed = 1.0f / static_cast<float>(value);
}

Utils::DynamicObject& DisplayObject::bag() {
    if (!display_has_obejcts) {
        display_has_obejcts = std::make_unique<Utils::DynamicObject>();
    }
    return *display_has_obejcts;
}

engine::Value DisplayObject::item(const std::string& key) const {
    // Reading does not create the bag: without one the result is an empty value.
    return display_has_obejcts ? display_has_obejcts->get(key) : engine::Value{};
}

void DisplayObject::setItem(const std::string& key, engine::Value value) {
    bag().Add(key, std::move(value));
}

float DisplayObject::worldMouseX() const {
    const engine::Camera* camera = world().mainCamera();
    // Without a main camera the pointer cannot be projected, and the 0 returned looks the same as
    // a real position of 0.
    if (!camera) {
        return 0;
    }
    return CoordinateSystem::EngineXToFlashX(camera->screenToWorld({world().pointerPosition().x, 0, 0}));
}

float DisplayObject::worldMouseY() const {
    const engine::Camera* camera = world().mainCamera();
    if (!camera) {
        return 0;
    }
    return CoordinateSystem::EngineYToFlashY(camera->screenToWorld({0, world().pointerPosition().y, 0}));
}

bool DisplayObject::hitTest(const Utils::Point& point) const {
    const auto own = sceneObject().getComponent<engine::BoxCollider2D>();
    if (!own) {
        return false;
    }
    // The point is taken as global Flash coordinates, since no parent enters the conversion, and
    // is divided by 100 to reach engine units.
    const engine::Vec2 at{CoordinateSystem::FlashXToEngineX(point.x()) / 100,
                          CoordinateSystem::FlashYToEngineY(point.y()) / 100};
    // The world picks one collider at the point, so this is false when the pick falls on another
    // object's collider, even if the point lies inside this one.
    return world().pick(at) == own;
}

// The result is stored as the new Flash position, so each further call shifts the object again.
void DisplayObject::Adapte() {
    float adaptedX = display_mc_x;
    float adaptedY = display_mc_y;
    if (DisplaySettings::current().portrait()) {
        adaptedY -= ScreenAdaptation::clip_flash_height;
    } else {
        const float shifted = adaptedX - ScreenAdaptation::clip_flash_width;
        // Objects left of the middle move by one clip width, those right of it by two. With a clip
        // width of 50 and a Flash_Clip_width of 800, x = 300 becomes 250, while x = 500 gives 450,
        // which is over 400, and so ends at 400.
        adaptedX = shifted > CoordinateSystem::Flash_Clip_width * 0.5f
                       ? adaptedX - 2 * ScreenAdaptation::clip_flash_width
                       : shifted;
    }
    SetFlashPostion(adaptedX, adaptedY);
}

// --- listeners and the frame event ----------------------------------------------------------

void DisplayObject::startFrameEvent() {
    // Zero marks that no time has been taken yet; onUpdate then starts counting from its own first
    // reading.
    display_mc_lastTime = 0;
    display_mc_runing = true;
}

template <class Handler> void DisplayObject::addWithFrameRule(std::string_view eventName, Handler handler) {
    if (eventName != Events::Event::ENTER_FRAME) {
        EventDispatcher::addEventListener(eventName, std::move(handler));
        return;
    }
    // While the frame event is running, a further ENTER_FRAME listener is not registered. Other
    // events have no such limit.
    if (display_mc_runing) {
        return;
    }
    EventDispatcher::addEventListener(eventName, std::move(handler));
    startFrameEvent();
}

template <class Handler>
void DisplayObject::removeWithFrameRule(std::string_view eventName, const Handler& handler) {
    // Removing an ENTER_FRAME listener stops the frame event whichever handler is passed, and a
    // later add starts it afresh.
    if (eventName == Events::Event::ENTER_FRAME) {
        stopFrameEvent();
    }
    EventDispatcher::removeEventListener(eventName, handler);
}

void DisplayObject::addEventListener(std::string_view eventName, Events::EventHandlerFunction handler) {
    addWithFrameRule(eventName, std::move(handler));
}

void DisplayObject::addEventListener(std::string_view eventName, Events::DataEventHandlerFunction handler) {
    addWithFrameRule(eventName, std::move(handler));
}

void DisplayObject::removeEventListener(std::string_view eventName,
                                        const Events::EventHandlerFunction& handler) {
    removeWithFrameRule(eventName, handler);
}

void DisplayObject::removeEventListener(std::string_view eventName,
                                        const Events::DataEventHandlerFunction& handler) {
    removeWithFrameRule(eventName, handler);
}

void DisplayObject::clearEvents() {
    stopFrameEvent();
    EventDispatcher::clearEvents();
}

void DisplayObject::onUpdate() {
    if (!display_mc_runing) {
        return;
    }
    const double now = world().clock().now();
    // The first update after a start sets the base time, so the first ENTER_FRAME comes about one
    // interval later and not at once.
    if (display_mc_lastTime == 0) {
        display_mc_lastTime = now;
    }
    // At a rate of 60 the float interval is about 0.0166666675, slightly over an exact 1/60 step;
    // without the tolerance that step would fall short and the event would wait for the next
    // update.
    if (now - display_mc_lastTime + FrameTolerance >= static_cast<double>(display_mc_speed)) {
        // Counting restarts from now, so a long gap gives a single event and missed ones are not
        // made up.
        display_mc_lastTime = now;
        dispatchEvent(Events::Event::ENTER_FRAME);
    }
}

// --- disposal -------------------------------------------------------------------------------

void DisplayObject::Dispose() {
    if (display_mc_deleted) {
        return;
    }
    if (sceneObject().isDestroying() && !destroyedByEngine) {
        engine::Log::write("========================");
    }
    // The container is told while the parent link still exists, as the link is needed to reach it.
    if (DisplayObjectContainer* container = parent()) {
        container->removeChild(this, false);
    }
    // Listeners hear REMOVED before clearEvents drops them and before the bag is released, so they
    // can still read its items.
    dispatchEvent(Events::Event::REMOVED);
    display_has_obejcts.reset();
    display_mc_stage = nullptr;
    display_mc_parent = nullptr;
    display_mc_root = nullptr;
    // Set before the scene object is destroyed, so that onDestroy finds the work done and does not
    // dispose again.
    display_mc_deleted = true;
    stopFrameEvent();
    clearEvents();
    sceneObject().destroy();
}

void DisplayObject::disposeAsChild() {
    // The qualified name runs this class's own clean-up and bypasses an override in a subclass.
    DisplayObject::Dispose();
}

void DisplayObject::onDestroy() {
    // Must be set before Dispose, which otherwise logs a line on finding the scene object already
    // being destroyed.
    destroyedByEngine = true;
    if (!display_mc_deleted) {
        Dispose();
    }
    // Runs in both cases, whether the object was disposed earlier or just now.
    EventDispatcher::onDestroy();
}

bool DisplayObject::call(std::string_view name, const engine::Value& arg) {
    // Only a call without an argument disposes here; "Dispose" with a value is passed on to the
    // dispatcher like other names.
    if (name == "Dispose" && arg.isEmpty()) {
        Dispose();
        return true;
    }
    return EventDispatcher::call(name, arg);
}

} // namespace Corvel::Core::Display
