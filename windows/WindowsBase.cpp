/*
 * Keeps the registry of open windows and runs their opening and closing animations. Init gives the
 * window an id, enters it in the pool and normally starts the opening tween; when a tween ends, it
 * calls WindowsIn or WindowsOut by name, which arrives through call. Dispose hands the id back and
 * takes the window out of the pool. The pool and the list of free ids are static and shared by all
 * windows, and pool entries can become empty, so the searches pass over those.
 */
#include "windows/WindowsBase.h"

#include "core/display/ScreenAdaptation.h"
#include "core/utils/CoordinateSystem.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <numeric>

using data::Constant;
using data::GameData;

namespace windows {

using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Utils::CoordinateSystem;

namespace {

constexpr std::string_view NotDefined = "animation in type not defined";

std::string easeName(WindowsBase::EaseType type) {
    switch (type) {
    case WindowsBase::EaseType::none:
        return "none";
    case WindowsBase::EaseType::linear:
        return "linear";
    case WindowsBase::EaseType::easeInBack:
        return "easeInBack";
    case WindowsBase::EaseType::easeOutBack:
        return "easeOutBack";
    case WindowsBase::EaseType::easeInQuad:
        return "easeInQuad";
    case WindowsBase::EaseType::easeOutQuad:
        return "easeOutQuad";
    case WindowsBase::EaseType::easeInBounce:
        return "easeInBounce";
    case WindowsBase::EaseType::easeOutBounce:
        return "easeOutBounce";
    }
    // A value without a case above falls back to linear.
    return "linear";
}

engine::Value uniformScale(float s) {
    return engine::Value(engine::List{s, s, s});
}

// Move tweens of a window work on its Flash position, not on the scene object's.
engine::PositionAccess flashPosition(WindowsBase& window) {
    // The two functions hold a Ref rather than a bare pointer, so a tween that outlasts the window
    // reads a zero position and writes nothing.
    engine::Ref<WindowsBase> ref(&window);
    return {[ref](const engine::SceneObject&) {
                auto* w = ref.get();
                return w ? engine::Vec3{w->x(), w->y(), 0} : engine::Vec3{};
            },
            [ref](engine::SceneObject&, engine::Vec3 p) {
                if (auto* w = ref.get()) {
                    w->SetFlashPostion(p.x, p.y);
                }
            }};
}

void setMember(engine::Value& table, std::string key, engine::Value value) {
    Corvel::Core::Utils::setParam(table, std::move(key), std::move(value));
}

} // namespace

std::vector<std::int32_t> WindowsBase::initialIds() {
    std::vector<std::int32_t> ids(OrdinaryIdCount);
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

void WindowsBase::setEaseintype(EaseType value) {
    _easeintype = value;
    GetEasingFunction();
}

void WindowsBase::setEaseouttype(EaseType value) {
    _easeouttype = value;
    GetEasingFunction();
}

// --- registry ---------------------------------------------------------------------------------

void WindowsBase::Init(std::int32_t Id, const Corvel::Core::Utils::ParamTable& HasPara) {
    takeId(Id);
    _winpool.emplace_back(this);
    // Dispose looks at this flag, so a window that never went through Init touches neither the ids
    // nor the pool.
    registered = true;
    // The shift has to come before ShowWindow, whose move tweens work on this same Flash position.
    if (GameData::getInstance().ScreenMode == Constant::PORTRAIR) {
        setY(y() - ScreenAdaptation::clip_flash_height);
    }
    // With "Show" false the window is registered but stays without an opening animation until
    // ShowWindow is called, and "ShowPara" is not read.
    if (!HasPara["Show"].asBool(true)) {
        return;
    }
    ShowWindow(HasPara["ShowPara"].asString());
}

void WindowsBase::takeId(std::int32_t Id) {
    // An id of 20 or more, such as TipWindow_Id, is kept as given and does not come from the free
    // list.
    if (Id >= OrdinaryIdCount) {
        _win_id = Id;
        return;
    }
    if (_win_ids.empty()) {
        // More than twenty ordinary windows at once is a caller's fault; the window opens
        // without an ordinary id rather than sharing one.
        engine::Log::write("no free window id");
        _win_id = -1;
        return;
    }
    // The upper bound must be exclusive, because the result is used directly as an index: with 20
    // free ids, positions run from 0 to 19.
    const int position = engine::Random::shared().range(0, static_cast<int>(_win_ids.size()));
    _win_id = _win_ids[static_cast<std::size_t>(position)];
    _win_ids.erase(_win_ids.begin() + position);
}

void WindowsBase::returnId() {
    // Neither -1, the mark of a window that found no free id, nor a fixed id may enter the free
    // list.
    if (_win_id < 0 || _win_id >= OrdinaryIdCount) {
        return;
    }
    // The search prevents duplicates. If reset() refills the list while a window still holds id 7,
    // that window's Dispose must not add a second 7.
    if (std::find(_win_ids.begin(), _win_ids.end(), _win_id) == _win_ids.end()) {
        _win_ids.push_back(_win_id);
    }
}

void WindowsBase::leavePool() {
    // Entries whose window is already gone are swept out in the same pass.
    std::erase_if(_winpool, [this](const engine::Ref<WindowsBase>& w) { return !w || w.get() == this; });
}

int WindowsBase::GetWinNum() {
    // Empty entries can stay in the pool until the next leavePool, so its size alone would count
    // too many.
    return static_cast<int>(std::count_if(_winpool.begin(), _winpool.end(), [](auto& w) { return bool(w); }));
}

std::vector<WindowsBase*> WindowsBase::OpenWindows() {
    // The result is a snapshot of raw pointers; a window disposed later is still listed in it.
    std::vector<WindowsBase*> open;
    for (const auto& w : _winpool) {
        if (w) {
            open.push_back(w.get());
        }
    }
    return open;
}

bool WindowsBase::ContainWindow(const WindowsBase* window) {
    // Null is ruled out first, because an empty pool entry would otherwise compare equal to it.
    return window &&
           std::any_of(_winpool.begin(), _winpool.end(), [window](auto& w) { return w.get() == window; });
}

bool WindowsBase::ContainWindow(std::int32_t Id) {
    return std::any_of(_winpool.begin(), _winpool.end(), [Id](auto& w) { return w && w->_win_id == Id; });
}

bool WindowsBase::RemoveWindow(WindowsBase* window) {
    // The search compares addresses only, so a pointer to a window that has left the pool is not
    // dereferenced.
    if (!ContainWindow(window)) {
        return false;
    }
    window->Dispose();
    return true;
}

bool WindowsBase::RemoveWindow(std::int32_t Id) {
    auto found =
        std::find_if(_winpool.begin(), _winpool.end(), [Id](auto& w) { return w && w->_win_id == Id; });
    if (found == _winpool.end()) {
        return false;
    }
    (*found)->Dispose();
    // The iterator may no longer be valid here, since Dispose erases the window's own entry from
    // the pool.
    return true;
}

void WindowsBase::Dispose() {
    if (deleted()) {
        return;
    }
    if (registered) {
        returnId();
        leavePool();
        // Clearing the flag keeps a later call from returning the id a second time.
        registered = false;
    }
    AdapteInterface::Dispose();
}

void WindowsBase::disposeAsChild() {
    // The qualified call returns the id and leaves the pool, but does not run a derived class's
    // Dispose.
    WindowsBase::Dispose();
}

// --- animations -------------------------------------------------------------------------------

float WindowsBase::slideDistance() const {
    const float clipWidth = CoordinateSystem::Flash_Clip_width;
    // A window with its origin at the centre travels half a clip width further: for a clip 480
    // wide, 720 instead of 480.
    return _registrationpoint == RegistrationPoint::center ? 1.5f * clipWidth : clipWidth;
}

engine::Value WindowsBase::tweenArgs(EaseType ease, float time, float delay, std::string_view hook,
                                     const std::string& hookArg) {
    // The hook is a method name sent to this scene object, so it must be one that call answers;
    // hookArg reaches the hook as its string argument.
    return engine::params({{"easetype", easeName(ease)},
                           {"time", time},
                           {"delay", delay},
                           {"oncomplete", hook},
                           {"oncompleteparams", hookArg},
                           {"oncompletetarget", &sceneObject()}});
}

void WindowsBase::ShowWindow(const std::string& Para) {
    engine::Value args = tweenArgs(_easeintype, _win_intimes, _win_indelays, "WindowsIn", Para);
    switch (_win_inanimtype) {
    case AnimType::ScaleFrom_SmallToBig:
        setMember(args, "scale", uniformScale(0));
        engine::Tween::scaleFrom(sceneObject(), args);
        break;
    case AnimType::MoveFrom_RightToLeft:
        setMember(args, "x", slideDistance());
        engine::Tween::moveFrom(sceneObject(), args, flashPosition(*this));
        break;
    case AnimType::MoveFrom_TopToButtom:
        setMember(args, "y", -CoordinateSystem::Flash_Clip_height);
        engine::Tween::moveFrom(sceneObject(), args, flashPosition(*this));
        break;
    // A type without an opening case starts no tween, so WindowsIn is not called. HideWindow
    // treats types without a closing case the same way, and WindowsOut is then not called.
    default:
        engine::Log::write(NotDefined);
        break;
    }
}

void WindowsBase::HideWindow(const std::string& Type) {
    // Set before the tween and its delay begin, so closing() is already true while the window is
    // still fully visible.
    hiding = true;
    engine::Value args = tweenArgs(_easeouttype, _win_outtimes, _win_outdelays, "WindowsOut", Type);
    switch (_win_outanimtype) {
    case AnimType::ScaleFrom_BigToSmall:
        setMember(args, "scale", uniformScale(0));
        engine::Tween::scaleTo(sceneObject(), args);
        break;
    case AnimType::MoveTo_LeftToRight:
        setMember(args, "x", slideDistance());
        engine::Tween::moveTo(sceneObject(), args, flashPosition(*this));
        break;
    case AnimType::MoveTo_RightToLeft:
        setMember(args, "x", -slideDistance());
        engine::Tween::moveTo(sceneObject(), args, flashPosition(*this));
        break;
    case AnimType::MoveTo_ButtomToTop:
        setMember(args, "y", -CoordinateSystem::Flash_Clip_height);
        engine::Tween::moveTo(sceneObject(), args, flashPosition(*this));
        break;
    case AnimType::FadeToZeroAndScaleToBiger: {
        // The fade has the same delay but ends 0.05 s before the scaling, 0.35 s against 0.4 s by
        // default, so the window is invisible when the scaling finishes. Only the scale tween
        // carries the hook, which makes WindowsOut run once.
        engine::Tween::fadeTo(sceneObject(), engine::params({{"alpha", 0.0f},
                                                             {"easetype", easeName(_easeouttype)},
                                                             {"delay", _win_outdelays},
                                                             {"time", _win_outtimes - 0.05f}}));
        setMember(args, "scale", uniformScale(2));
        engine::Tween::scaleTo(sceneObject(), args);
        break;
    }
    default:
        engine::Log::write(NotDefined);
        break;
    }
}

void WindowsBase::WindowsIn(const std::string&) {}

// The base does not dispose the window when its closing animation ends; that is left to the
// override.
void WindowsBase::WindowsOut(const std::string&) {}

bool WindowsBase::call(std::string_view name, const engine::Value& arg) {
    // These names must match the hooks that ShowWindow and HideWindow pass to their tweens; other
    // names go on to the base class.
    if (name == "WindowsIn") {
        WindowsIn(arg.asString());
        return true;
    }
    if (name == "WindowsOut") {
        WindowsOut(arg.asString());
        return true;
    }
    return AdapteInterface::call(name, arg);
}

} // namespace windows
