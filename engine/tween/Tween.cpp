/*
 * Runs tweens as components: the static starters turn a parameter table into a driver, which knows
 * what to read and write, and attach a Tween that owns it and keeps the timing. Each update the
 * Tween waits out its delay, then lets the driver take its start values, replaces rivals and sends
 * the start call. After that it feeds the driver linear and eased progress until a last call with
 * exactly 1, destroys itself and sends the completion call. A driver's begin has to run before its
 * distance or apply, because the start values and path lengths are filled in there or, for a
 * "from" tween, in the constructor.
 */
#include "engine/tween/Tween.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Renderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/CaseInsensitive.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {

namespace {

// A frame that lands within this of a deadline counts as reaching it, so that a clock built
// from summed steps does not miss the last frame of a tween by a rounding error.
constexpr double TimeTolerance = 1e-6;

using AxisMask = std::array<bool, 3>;

// An index other than 0 or 1 means z, so callers keep i within 0 to 2. The reference lets loops
// over the axes write into the vector.
float& axis(Vec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
float axis(const Vec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

float lerp(float from, float to, float e) {
    // Exact at both ends: e = 1 gives `to` whatever `from` is.
    return from * (1 - e) + to * e;
}

// A member of the parameter table, its key in any case.
Value member(const Value& args, std::string_view key) {
    auto table = args.table();
    if (!table) {
        return {};
    }
    // The exact lookup comes first, so a key spelled just as asked wins over one that differs in
    // case. The linear scan below runs when that misses, for example for "EaseType" when
    // "easetype" is wanted.
    if (auto exact = table->find(key); exact != table->end()) {
        return exact->second;
    }
    for (auto& [name, value] : *table) {
        if (equalIgnoringCase(name, key)) {
            return value;
        }
    }
    return {};
}

// A vector whose axes may each be given or not.
struct Axes {
    Vec3 value{};
    // Kept apart from the value because 0 is a valid coordinate: x = 0 given and x not given must
    // lead to different tweens.
    AxisMask given{};

    void set(int i, float v) {
        axis(value, i) = v;
        given[static_cast<std::size_t>(i)] = true;
    }
    bool has(int i) const { return given[static_cast<std::size_t>(i)]; }
    // `base` with the given axes replaced.
    Vec3 over(Vec3 base) const {
        // With only y given as 5, a base of (1, 2, 3) becomes (1, 5, 3).
        for (int i = 0; i < 3; ++i) {
            if (has(i)) {
                axis(base, i) = axis(value, i);
            }
        }
        return base;
    }
};

constexpr std::array<std::string_view, 3> AxisNames{"x", "y", "z"};

// A list [x, y, z] (shorter lists give fewer axes), a table of "x", "y", "z", or one number for
// every axis.
Axes readPoint(const Value& v) {
    Axes out;
    if (v.isNumber()) {
        for (int i = 0; i < 3; ++i) {
            out.set(i, v.asFloat());
        }
    } else if (auto list = v.list()) {
        for (std::size_t i = 0; i < list->size() && i < 3; ++i) {
            // An entry that is not a number leaves its axis ungiven but still takes up its place,
            // so in a list whose first entry is text the second is still y.
            if ((*list)[i].isNumber()) {
                out.set(static_cast<int>(i), (*list)[i].asFloat());
            }
        }
    } else if (v.isTable()) {
        for (int i = 0; i < 3; ++i) {
            if (Value c = member(v, AxisNames[static_cast<std::size_t>(i)]); c.isNumber()) {
                out.set(i, c.asFloat());
            }
        }
    }
    return out;
}

// The vector under `key`, with loose "x", "y", "z" members of the table on top.
Axes readVector(const Value& args, std::string_view key) {
    Axes out = readPoint(member(args, key));
    // The whole parameter table is read as if it were a point, which picks up "x", "y" and "z"
    // beside the named key. With "position" [1, 2, 3] and "y" 5 the result is (1, 5, 3).
    const Axes loose = readPoint(args);
    for (int i = 0; i < 3; ++i) {
        if (loose.has(i)) {
            out.set(i, axis(loose.value, i));
        }
    }
    return out;
}

PositionAccess scaleAccess() {
    return {[](const SceneObject& o) { return o.localScale(); },
            [](SceneObject& o, Vec3 v) { o.setLocalScale(v); }};
}

PositionAccess positionAccessFor(const Value& args, PositionAccess given) {
    // An accessor counts as given when both its functions are set, and then "islocal" is not
    // looked at.
    if (given) {
        return given;
    }
    return member(args, "islocal").asBool() ? PositionAccess::local() : PositionAccess::world();
}

// The driver is complete before the component exists, so whatever its constructor does to the
// object happens at the starting call and not in the first update.
Tween& startTween(SceneObject& target, const Value& args, std::unique_ptr<TweenDriver> driver) {
    return target.addComponent<Tween>(target, args, std::move(driver));
}

} // namespace

// What a tween animates: it takes its start values when the tween starts and applies the eased
// progress every frame.
class TweenDriver {
  public:
    // What it drives, for replacing rivals; two tweens of one channel fight over one value.
    enum class Channel { None, Position, Scale, Alpha };

    // Virtual because the Tween deletes its driver through a pointer to this base.
    virtual ~TweenDriver() = default;
    virtual Channel channel() const { return Channel::None; }
    // Drivers that don't override this count as touching every axis, so a starting path or fade
    // covers any running tween of its channel.
    virtual AxisMask axes() const { return {true, true, true}; }
    virtual void begin(SceneObject& /*object*/) {}
    // The distance the tween covers, when "speed" means something for it.
    virtual std::optional<float> distance() const { return std::nullopt; }
    // `t` is the linear progress, `e` the eased one; both are exactly 1 in the last call.
    virtual void apply(SceneObject& object, float t, float e) = 0;
};

namespace {

using Channel = TweenDriver::Channel;

// Position or scale from one vector to another, on the axes that were given.
class VectorDriver : public TweenDriver {
  public:
    enum class Mode { To, From, By };

    VectorDriver(SceneObject& object, Channel which, PositionAccess accessor, Mode how, Axes target)
        : kind(which), access(std::move(accessor)), mode(how), given(target) {
        if (mode == Mode::From) {
            // The object jumps to the given point now, not after the delay, so it never shows
            // a frame at its resting place first.
            to = access.get(object);
            from = given.over(to);
            access.set(object, from);
        }
    }

    Channel channel() const override { return kind; }
    AxisMask axes() const override { return given.given; }

    void begin(SceneObject& object) override {
        // Both ends were taken in the constructor. Reading again here would take the jumped-to
        // point for the resting place.
        if (mode == Mode::From) {
            return;
        }
        from = access.get(object);
        // For To, axes not given end where they start. For By, they get an offset of 0: an amount
        // of x = 2 from (1, 1, 1) ends at (3, 1, 1).
        to = mode == Mode::To ? given.over(from) : from + given.over({});
    }

    // Straight-line length over the given axes, valid once both ends are known. A move by (3, 4,
    // 0) is 5 long, so a speed of 2 makes it last 2.5 seconds. Scale has no distance, and its
    // tweens keep their "time".
    std::optional<float> distance() const override {
        Vec3 d{};
        for (int i = 0; i < 3; ++i) {
            if (given.has(i)) {
                axis(d, i) = axis(to, i) - axis(from, i);
            }
        }
        return kind == Channel::Position ? std::optional<float>(d.length()) : std::nullopt;
    }

    void apply(SceneObject& object, float, float e) override {
        // The current value is read again each frame and just the given axes are replaced, so
        // something else can move the other axes meanwhile. A tween on x and another on y can run
        // side by side.
        Vec3 v = access.get(object);
        for (int i = 0; i < 3; ++i) {
            if (given.has(i)) {
                axis(v, i) = lerp(axis(from, i), axis(to, i), e);
            }
        }
        access.set(object, v);
    }

  private:
    Channel kind;
    PositionAccess access;
    Mode mode;
    Axes given;
    Vec3 from{};
    Vec3 to{};
};

// Straight segments at an even speed; the eased progress is a share of the whole length.
class PathDriver : public TweenDriver {
  public:
    PathDriver(PositionAccess accessor, std::vector<Axes> waypoints)
        : access(std::move(accessor)), given(std::move(waypoints)) {}

    Channel channel() const override { return Channel::Position; }

    void begin(SceneObject& object) override {
        const Vec3 start = access.get(object);
        points.push_back(start);
        for (const Axes& p : given) {
            // Axes a waypoint leaves out come from the start point, not from the waypoint before
            // it.
            const Vec3 point = p.over(start);
            // A point equal to the one before is dropped, as its segment would have length 0 and
            // pointAt divides by that length. Waypoints that all equal the start leave a single
            // point.
            if (point != points.back()) {
                points.push_back(point);
            }
        }
        // lengths[i] is the distance walked on reaching points[i]. From (0, 0, 0) through (4, 0,
        // 0) to (4, 3, 0) it holds 0, 4, 7.
        lengths.push_back(0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            lengths.push_back(lengths.back() + (points[i] - points[i - 1]).length());
        }
    }

    std::optional<float> distance() const override { return lengths.back(); }

    void apply(SceneObject& object, float, float e) override {
        access.set(object, pointAt(e * lengths.back()));
    }

  private:
    // Beyond either end (an overshooting ease) the first or last segment is extended.
    Vec3 pointAt(float d) const {
        // With one point there is no segment to index, so the object stays at its start.
        if (points.size() == 1) {
            return points.front();
        }
        std::size_t i = 1;
        while (i + 1 < points.size() && d > lengths[i]) {
            ++i;
        }
        const float u = (d - lengths[i - 1]) / (lengths[i] - lengths[i - 1]);
        return points[i - 1] + (points[i] - points[i - 1]) * u;
    }

    PositionAccess access;
    std::vector<Axes> given;
    std::vector<Vec3> points;
    std::vector<float> lengths;
};

// Random offsets within the amount, shrinking linearly to nothing.
class ShakeDriver : public TweenDriver {
  public:
    ShakeDriver(Channel which, PositionAccess accessor, Axes range)
        : kind(which), access(std::move(accessor)), amount(range) {}

    Channel channel() const override { return kind; }
    AxisMask axes() const override {
        AxisMask mask{};
        for (int i = 0; i < 3; ++i) {
            // An axis with amount 0 is not shaken and so isn't claimed: a shake on x leaves a
            // running shake or move on y alone.
            mask[static_cast<std::size_t>(i)] = limit(i) != 0;
        }
        return mask;
    }

    void begin(SceneObject& object) override { start = access.get(object); }

    void apply(SceneObject& object, float t, float) override {
        Vec3 v = access.get(object);
        for (int i = 0; i < 3; ++i) {
            if (const float a = limit(i); a != 0) {
                // Each offset is measured from the stored start, not from the last frame, so the
                // shaking can't drift. An amount of 2 at t = 0.25 gives offsets within 1.5 either
                // way. At t = 1 the start value is written without a random part.
                axis(v, i) =
                    t >= 1 ? axis(start, i) : axis(start, i) + Random::shared().range(-a, a) * (1 - t);
            }
        }
        access.set(object, v);
    }

  private:
    // The sign of an amount is dropped, which keeps the lower bound passed to the random range
    // below the upper one.
    float limit(int i) const { return amount.has(i) ? std::fabs(axis(amount.value, i)) : 0; }

    Channel kind;
    PositionAccess access;
    Axes amount;
    Vec3 start{};
};

// Fades renderers together from their separate alphas: halfway to 0 by eased progress, one at 1 is
// at 0.5 and one at 0.4 is at 0.2.
class AlphaDriver : public TweenDriver {
  public:
    explicit AlphaDriver(float alpha) : target(alpha) {}

    Channel channel() const override { return Channel::Alpha; }

    void begin(SceneObject& object) override { collect(object); }

    void apply(SceneObject&, float, float e) override {
        for (auto& [renderer, from] : faded) {
            // A renderer may be destroyed while the fade runs. Its reference then gives null and
            // the others carry on.
            if (Renderer* r = renderer.get()) {
                r->mainMaterial().mainColor.a = lerp(from, target, e);
            }
        }
    }

  private:
    // Walks the subtree depth first and records each renderer with its alpha at that moment, which
    // is why it runs in begin, after the delay, and not when the tween is created.
    void collect(SceneObject& object) {
        for (auto& c : object.components()) {
            if (auto r = dynamic_cast<Renderer*>(c.get())) {
                faded.emplace_back(Ref<Renderer>(r), r->mainMaterial().mainColor.a);
            }
        }
        for (auto& child : object.children()) {
            collect(*child);
        }
    }

    float target;
    std::vector<std::pair<Ref<Renderer>, float>> faded;
};

// Keeps the default channel None, so it neither replaces other tweens nor is replaced, and several
// can run on one owner. The setter must hold a function, as calling an empty std::function throws.
class FloatDriver : public TweenDriver {
  public:
    FloatDriver(float start, float end, std::function<void(float)> write)
        : from(start), to(end), setter(std::move(write)) {}

    void apply(SceneObject&, float, float e) override { setter(lerp(from, to, e)); }

  private:
    float from;
    float to;
    std::function<void(float)> setter;
};

std::vector<Axes> readPath(const Value& args) {
    std::vector<Axes> points;
    if (auto list = member(args, "path").list()) {
        for (const Value& p : *list) {
            points.push_back(readPoint(p));
        }
    }
    return points;
}

Tween& vectorTween(SceneObject& target, const Value& args, Channel channel, PositionAccess access,
                   VectorDriver::Mode mode, std::string_view key) {
    return startTween(
        target, args,
        std::make_unique<VectorDriver>(target, channel, std::move(access), mode, readVector(args, key)));
}

// True when each axis of inner is also in outer. A new move on x and y covers a running one on x,
// but a new move on x doesn't cover a running one on x and y. An empty inner mask is covered by
// anything.
bool covers(const AxisMask& outer, const AxisMask& inner) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (inner[i] && !outer[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

PositionAccess PositionAccess::world() {
    return {[](const SceneObject& o) { return o.worldPosition(); },
            [](SceneObject& o, Vec3 v) { o.setWorldPosition(v); }};
}

PositionAccess PositionAccess::local() {
    return {[](const SceneObject& o) { return o.localPosition(); },
            [](SceneObject& o, Vec3 v) { o.setLocalPosition(v); }};
}

// --- starting tweens ------------------------------------------------------------------------

Tween& Tween::moveTo(SceneObject& target, const Value& args, PositionAccess access) {
    return vectorTween(target, args, Channel::Position, positionAccessFor(args, access),
                       VectorDriver::Mode::To, "position");
}

Tween& Tween::moveFrom(SceneObject& target, const Value& args, PositionAccess access) {
    return vectorTween(target, args, Channel::Position, positionAccessFor(args, access),
                       VectorDriver::Mode::From, "position");
}

Tween& Tween::moveBy(SceneObject& target, const Value& args, PositionAccess access) {
    return vectorTween(target, args, Channel::Position, positionAccessFor(args, access),
                       VectorDriver::Mode::By, "amount");
}

Tween& Tween::moveAlongPath(SceneObject& target, const Value& args, PositionAccess access) {
    return startTween(target, args,
                      std::make_unique<PathDriver>(positionAccessFor(args, access), readPath(args)));
}

Tween& Tween::scaleTo(SceneObject& target, const Value& args) {
    return vectorTween(target, args, Channel::Scale, scaleAccess(), VectorDriver::Mode::To, "scale");
}

Tween& Tween::scaleFrom(SceneObject& target, const Value& args) {
    return vectorTween(target, args, Channel::Scale, scaleAccess(), VectorDriver::Mode::From, "scale");
}

Tween& Tween::fadeTo(SceneObject& target, const Value& args) {
    // Without an "alpha" the target is 0, a fade to invisible.
    return startTween(target, args, std::make_unique<AlphaDriver>(member(args, "alpha").asFloat(0)));
}

Tween& Tween::shakePosition(SceneObject& target, const Value& args, PositionAccess access) {
    return startTween(target, args,
                      std::make_unique<ShakeDriver>(Channel::Position, positionAccessFor(args, access),
                                                    readVector(args, "amount")));
}

Tween& Tween::shakeScale(SceneObject& target, const Value& args) {
    return startTween(
        target, args,
        std::make_unique<ShakeDriver>(Channel::Scale, scaleAccess(), readVector(args, "amount")));
}

Tween& Tween::valueTo(SceneObject& owner, float from, float to, const Value& args,
                      std::function<void(float)> setter) {
    return startTween(owner, args, std::make_unique<FloatDriver>(from, to, std::move(setter)));
}

void Tween::stop(SceneObject& target, bool includeChildren) {
    for (auto& c : target.components()) {
        if (auto tween = dynamic_cast<Tween*>(c.get())) {
            // Tweens still waiting out their delay are stopped too, since this doesn't look at
            // whether they are running.
            tween->destroy();
        }
    }
    if (includeChildren) {
        for (auto& child : target.children()) {
            stop(*child, true);
        }
    }
}

int Tween::count(const SceneObject& target) {
    int n = 0;
    for (auto& c : target.components()) {
        // A destroyed tween can still be in the component list for a while, so it is left out by
        // its flag.
        if (dynamic_cast<Tween*>(c.get()) && !c->isDestroying()) {
            ++n;
        }
    }
    return n;
}

// --- running --------------------------------------------------------------------------------

Tween::Tween(SceneObject& target, const Value& args, std::unique_ptr<TweenDriver> animated)
    : driver(std::move(animated)), createdAt(target.world().clock().now()),
      delay(static_cast<double>(member(args, "delay").asFloat(0))),
      duration(static_cast<double>(member(args, "time").asFloat(1))), speed(member(args, "speed").asFloat(0)),
      onStartCall(readCall(target, args, "onstart")), onCompleteCall(readCall(target, args, "oncomplete")) {
    const Value easeName = member(args, "easetype");
    // A missing "easetype" takes the default quietly, while a name that isn't known goes through
    // byName, which logs it.
    curve = easeName.isEmpty() ? ease::defaultFunction() : ease::byName(easeName.asString());
}

// Defined here because the header only declares TweenDriver, and deleting the owned driver needs
// the full type.
Tween::~Tween() = default;

// Builds its keys from the prefix: "onstart" leads to "onstart", "onstartparams" and
// "onstarttarget". With no method name the call stays empty and invoke skips it.
Tween::Call Tween::readCall(SceneObject& self, const Value& args, std::string_view prefix) {
    const std::string key(prefix);
    Call call{member(args, key).asString(), &self, member(args, key + "params")};
    const Value target = member(args, key + "target");
    if (target.isEmpty()) {
        return call;
    }
    if (auto object = target.as<SceneObject>()) {
        call.target = object;
    } else if (auto component = target.as<Component>()) {
        // Messages go to scene objects, so a component given as target stands for the object it
        // sits on.
        call.target = &component->sceneObject();
    } else {
        call.target = nullptr; // named a target that is gone: the call is dropped
    }
    return call;
}

void Tween::onUpdate() {
    const double elapsed = world().clock().now() - createdAt;
    if (elapsed + TimeTolerance < delay) {
        return;
    }
    if (!running) {
        begin();
        // The start call can run any code, including a stop of this tween. Going on would write a
        // value, or even send the completion call, after the stop.
        if (isDestroying()) {
            return; // the start call stopped it
        }
    }
    // Progress counts from the end of the delay, not from the first frame after it. With a delay
    // of 0.5 and a time of 2, a first frame at 0.6 starts at t = 0.05, so late frames don't
    // lengthen the tween.
    const double runFor = elapsed - delay;
    // Tested before the division below, so a duration of 0, from "time" or from a distance of 0
    // with a speed, finishes in the frame it starts.
    if (duration <= 0 || runFor + TimeTolerance >= duration) {
        finish();
        return;
    }
    const auto t = static_cast<float>(runFor / duration);
    driver->apply(sceneObject(), t, curve(t));
}

// The order matters: the driver reads its start values first, as its distance depends on them, and
// a new duration must be set before onUpdate compares against it. The start call comes last, when
// the tween is fully set up and its rivals are gone.
void Tween::begin() {
    running = true;
    driver->begin(sceneObject());
    if (auto d = driver->distance(); d && speed > 0) {
        duration = static_cast<double>(*d / speed);
    }
    replaceRivals();
    invoke(onStartCall);
}

void Tween::finish() {
    driver->apply(sceneObject(), 1, 1);
    // Destroying comes before the completion call, so code run by that call no longer finds this
    // tween in count and may start another on the same object.
    destroy();
    invoke(onCompleteCall);
}

void Tween::replaceRivals() {
    const Channel mine = driver->channel();
    if (mine == Channel::None) {
        return;
    }
    for (auto& c : sceneObject().components()) {
        auto other = dynamic_cast<Tween*>(c.get());
        // This tween is already marked running, so it has to exclude itself. Tweens still in their
        // delay are left alone; they do their own replacing when they start.
        if (other && other != this && other->running && !other->isDestroying() &&
            other->driver->channel() == mine && covers(driver->axes(), other->driver->axes())) {
            other->destroy();
        }
    }
}

void Tween::invoke(const Call& call) {
    if (call.method.empty()) {
        return;
    }
    SceneObject* target = call.target.get();
    // The target is checked at the time of the call, since it may have been destroyed during the
    // delay or the run.
    if (!target || target->isDestroying()) {
        return;
    }
    if (!target->sendMessage(call.method, call.arg)) {
        Log::write("tween: nothing answers \"" + call.method + "\" on \"" + target->name() + "\"");
    }
}

} // namespace engine
