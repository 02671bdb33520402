#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;
class TweenDriver;

// How a position tween reads and writes the position it drives. Empty functions mean "world
// position, or local with "islocal" true"; the display framework passes its own for Flash pixels.
struct PositionAccess {
    std::function<Vec3(const SceneObject&)> get;
    std::function<void(SceneObject&, Vec3)> set;

    static PositionAccess world();
    static PositionAccess local();
    explicit operator bool() const { return get && set; }
};

// A tween is a component on the object it animates, so it dies with it, runs in the update phase
// and follows the world's clock (virtual in headless runs). Start one with the operations below
// and a parameter table, keys in any case:
//   "time"      seconds, default 1; "speed" (units per second) replaces it for moves and paths
//   "delay"     seconds before it starts; its start values are taken when it starts
//   "easetype"  an ease name (engine::ease), default "easeOutExpo"; shakes ignore it
//   "islocal"   position tweens: local position instead of world position
//   "onstart", "onstarttarget", "onstartparams"        called when the delay has passed
//   "oncomplete", "oncompletetarget", "oncompleteparams" called once, after the final value
// A call goes to target.sendMessage(name, params); the target (a scene object or a component in
// the Value) defaults to the tweened object. A name nobody answers is logged. A stopped tween,
// or one whose object is destroyed, calls nothing; nor does a call whose target is gone.
// A tween that starts replaces the running tweens of the same kind (position, scale, alpha) on
// its object whose axes it covers, so two tweens never fight over one value.
class Tween : public Component {
  public:
    // "position" (a list [x, y, z] or a table of x, y, z) and/or "x", "y", "z"; axes not given
    // are left alone. MoveFrom puts the object at the given point at once and moves it back.
    static Tween& moveTo(SceneObject& target, const Value& args, PositionAccess access = {});
    static Tween& moveFrom(SceneObject& target, const Value& args, PositionAccess access = {});
    // "amount" and/or "x", "y", "z": an offset from where the object stands when it starts.
    static Tween& moveBy(SceneObject& target, const Value& args, PositionAccess access = {});
    // "path": a list of points, walked in straight segments from where the object stands when
    // it starts, at an even speed. "speed" or "time" sets how long it takes.
    static Tween& moveAlongPath(SceneObject& target, const Value& args, PositionAccess access = {});
    // Local scale: "scale" (a vector, or one number for all axes) and/or "x", "y", "z".
    static Tween& scaleTo(SceneObject& target, const Value& args);
    static Tween& scaleFrom(SceneObject& target, const Value& args);
    // "alpha": the main colour alpha of every renderer in the object's subtree, each from its
    // own alpha at the start; renderers added later are not touched.
    static Tween& fadeTo(SceneObject& target, const Value& args);
    // "amount" (a vector, or "x", "y", "z"): random offsets up to the amount on its non-zero
    // axes, shrinking over "time" and ending exactly where the object started.
    static Tween& shakePosition(SceneObject& target, const Value& args, PositionAccess access = {});
    static Tween& shakeScale(SceneObject& target, const Value& args);
    // Any float: the setter gets the eased value from `from` to `to`, the last call exactly `to`.
    static Tween& valueTo(SceneObject& owner, float from, float to, const Value& args,
                          std::function<void(float)> setter);

    // Stops every tween on the object (and below it, if asked) without any further call.
    static void stop(SceneObject& target, bool includeChildren = false);
    // Tweens on the object that have not finished or been stopped.
    static int count(const SceneObject& target);

    Tween(SceneObject& target, const Value& args, std::unique_ptr<TweenDriver> driver);
    ~Tween() override;

    void onUpdate() override;

  private:
    struct Call {
        std::string method;
        Ref<SceneObject> target;
        Value arg;
    };
    static Call readCall(SceneObject& self, const Value& args, std::string_view prefix);
    void begin();
    void finish();
    void replaceRivals();
    void invoke(const Call& call);

    std::unique_ptr<TweenDriver> driver;
    double createdAt;
    double delay;
    double duration;
    float speed;
    ease::Function curve;
    Call onStartCall;
    Call onCompleteCall;
    bool running = false;
};

} // namespace engine
