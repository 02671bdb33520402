/*
 * Advances a frame number on the object's ENTER_FRAME event and presents each new frame by moving
 * a sprite-sheet texture and sending a script message. The play operations set position or
 * direction and register the frame listener. The handler then waits out the start delay, compares
 * the clock with _movie_nexttime and moves one frame forwards or backwards. Steps and jumps meet
 * in setCurrentFrame, while _movie_end keeps a finished clip idle.
 */
#include "core/display/MovieClip.h"

#include "core/events/EventData.h"
#include "engine/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Corvel::Core::Display {

using Events::Event;
using Utils::hasParam;

void MovieClip::init(std::int32_t trow, std::int32_t tcol, bool dSelf, bool loop,
                     const Utils::ParamTable& Para) {
    _movie_totalrow = trow;
    _movie_totalcol = tcol;
    _movie_totalframes = trow * tcol;
    // One cell covers 1/columns by 1/rows of the texture: 2 rows of 5 columns give 10 frames and a
    // texture scale of (0.2, 0.5). Both counts are divisors, so they must be positive.
    _movie_percentrow = 1.0f / static_cast<float>(trow);
    _movie_percentcol = 1.0f / static_cast<float>(tcol);
    _movie_hadmovie = true;
    _movie_animloop = loop;
    _movie_destroyself = dSelf;
    readParams(Para, true);
    // Forwards, the counter starts before the first frame, so the first step shows frame 1. In
    // reverse it starts on the last frame, so with 10 frames the first step shows frame 9.
    _movie_currentFrame = _movie_isreverse ? _movie_totalframes : 0;
    if (engine::Renderer* r = renderer()) {
        r->mainMaterial().textureScale = {_movie_percentcol, _movie_percentrow};
    }
    startIfAsked(Para);
}

void MovieClip::init(std::int32_t totalframe, bool dSelf, bool loop, const Utils::ParamTable& Para) {
    // With this flag false, setCurrentFrame leaves the material alone and only runs scripts.
    _movie_hadmovie = false;
    _movie_totalframes = totalframe;
    _movie_animloop = loop;
    _movie_destroyself = dSelf;
    // The clash is only logged and both flags stay set. Looping wins, because the step methods
    // reach finish(), where the disposal happens, only when the clip does not loop.
    if (dSelf && loop) {
        engine::Log::write("error===para loop first the dSelf if loop==true dSelf must set false or if "
                           "dSelf==true loop must set false");
    }
    readParams(Para, false);
    _movie_currentFrame = _movie_isreverse ? _movie_totalframes : 0;
    startIfAsked(Para);
}

// A missing key leaves its field as it was, so a second init without "speed" keeps the earlier
// speed.
void MovieClip::readParams(const Utils::ParamTable& Para, bool readReverse) {
    if (hasParam(Para, "speed")) {
        _movie_speed = Para["speed"].asFloat();
    }
    if (hasParam(Para, "delay")) {
        _movie_delay = Para["delay"].asFloat();
        if (_movie_delay != 0) {
            // waitStartDelay draws the clip again, and it runs only from the frame listener, so a
            // delayed clip stays hidden until it is started.
            setDrawn(false);
        }
    }
    if (readReverse && hasParam(Para, "reverse")) {
        _movie_isreverse = Para["reverse"].asBool();
    }
    if (hasParam(Para, "_moviecompletedata")) {
        _moviecompletedata = Para["_moviecompletedata"];
    }
    if (hasParam(Para, "movie_handle_target")) {
        setMovie_handle_target(Para["movie_handle_target"].as<engine::SceneObject>());
    }
}

void MovieClip::startIfAsked(const Utils::ParamTable& Para) {
    if (Para["start"].asBool()) {
        startPlaying();
    }
}

void MovieClip::addScriptAtFrame(std::int32_t frameNum, const std::string& callHandleName) {
    if (!frameScript) {
        frameScript = std::make_unique<Utils::DynamicObject>();
    }
    // The stored name is sent as a message by runFrameScript when the frame is shown.
    frameScript->Add(frameNum, callHandleName);
}

void MovieClip::AddFrameNameAtFrame(const std::string& frameName, std::int32_t frameNum) {
    if (!frameNames) {
        frameNames = std::make_unique<Utils::DynamicObject>();
    }
    frameNames->Add(frameName, frameNum);
}

void MovieClip::setMovie_handle_target(engine::SceneObject* target) {
    _movie_handle_target = target;
}

// --- playing --------------------------------------------------------------------------------

Events::EventHandlerFunction MovieClip::frameHandler() {
    // Adding and removing both bind a new handler here, so object and method must stay the same
    // for the two to match.
    return Events::EventHandlerFunction::bind(this, &MovieClip::MovieFrameHandle);
}

// A frame listener that is already running makes this a no-op.
void MovieClip::startPlaying() {
    addEventListener(Event::ENTER_FRAME, frameHandler());
}

// A reversed clip starts at its last frame, so its next frame lies below, not above.
bool MovieClip::hasNextFrame() const {
    return _movie_isreverse ? _movie_currentFrame - 1 >= 1 : _movie_currentFrame + 1 <= _movie_totalframes;
}

void MovieClip::play() {
    // A clip resting on its final frame stays there: at 10 of 10 forwards nothing starts.
    // playFromBegin() is the operation that rewinds.
    if (!hasNextFrame()) {
        return;
    }
    _movie_end = false;
    startPlaying();
}

void MovieClip::stop() {
    removeEventListener(Event::ENTER_FRAME, frameHandler());
}

void MovieClip::gotoAndPlay(std::int32_t frame) {
    if (frame > _movie_totalframes) {
        return;
    }
    // The frame is shown at once, not on the next frame event. Clearing _movie_end afterwards
    // wakes a handler that finish() left registered but idle.
    setCurrentFrame(frame, false);
    _movie_end = false;
    startPlaying();
}

void MovieClip::gotoAndPlay(const std::string& label) {
    if (const auto frame = frameOfLabel(label)) {
        gotoAndPlay(*frame);
    }
}

void MovieClip::gotoAndStop(std::int32_t frame) {
    if (frame <= 0 || frame > _movie_totalframes) {
        engine::Log::write("Error===frame>totalFrames");
        return;
    }
    _movie_end = false;
    // On the frame already shown, only the playing stops and its script does not run again.
    // Otherwise setCurrentFrame shows the frame and then stops.
    if (frame == _movie_currentFrame) {
        stop();
    } else {
        setCurrentFrame(frame, true);
    }
}

void MovieClip::gotoAndStop(const std::string& label) {
    if (const auto frame = frameOfLabel(label)) {
        gotoAndStop(*frame);
    }
}

std::optional<std::int32_t> MovieClip::frameOfLabel(const std::string& label) const {
    // ContainsKey yields an index, negative when the key is absent. An unknown label therefore
    // gives no frame, and the label overloads do nothing.
    if (!frameNames || frameNames->ContainsKey(engine::Value(label)) < 0) {
        return std::nullopt;
    }
    return frameNames->get(engine::Value(label)).asInt();
}

void MovieClip::nextFrame() {
    // Wraps at the end: from 10 of 10 it goes to 1, as prevFrame goes from 1 to 10. Both also stop
    // the clip, since they pass through gotoAndStop.
    gotoAndStop(_movie_currentFrame + 1 > _movie_totalframes ? 1 : _movie_currentFrame + 1);
}

void MovieClip::prevFrame() {
    gotoAndStop(_movie_currentFrame - 1 < 1 ? _movie_totalframes : _movie_currentFrame - 1);
}

void MovieClip::playFromBegin() {
    setCurrentFrame(_movie_isreverse ? _movie_totalframes : 1, false);
    _movie_end = false;
    startPlaying();
}

void MovieClip::playAndStopAtFrame(std::int32_t frame) {
    if (frame <= 0 || frame > _movie_totalframes) {
        return;
    }
    _movie_isreverse = false;
    // Only the target is recorded here; showStep does the stopping when a step lands on it.
    _movie_stopframe = frame;
    startPlaying();
}

void MovieClip::playAndStopAtFrame(std::int32_t from, std::int32_t to) {
    _movie_isreverse = false;
    _movie_stopframe = to;
    // The counter is set one short so that the first step shows `from` itself: 3 to 6 sets 2, then
    // shows 3, 4, 5 and 6, and stops.
    _movie_currentFrame = from - 1;
    startPlaying();
}

void MovieClip::backAndStopAtFrame(std::int32_t frame) {
    if (frame <= 0 || frame > _movie_totalframes) {
        return;
    }
    _movie_isreverse = true;
    _movie_stopframe = frame;
    startPlaying();
}

void MovieClip::backAndStopAtFrame(std::int32_t from, std::int32_t to) {
    _movie_isreverse = true;
    _movie_stopframe = to;
    // Mirrors the forward case: from 8 of 10 sets 9, so the first step shows 8. The minimum keeps
    // the counter from passing the last frame.
    _movie_currentFrame = std::min(from + 1, _movie_totalframes);
    startPlaying();
}

// --- the frame handler ----------------------------------------------------------------------

void MovieClip::MovieFrameHandle() {
    const double now = world().clock().now();
    if (waitStartDelay(now)) {
        return;
    }
    // One event makes at most one step and lost time is not caught up: at a speed of 0.02, events
    // 0.05 apart still move one frame each.
    if (now <= _movie_nexttime || _movie_end) {
        return;
    }
    if (_movie_isreverse) {
        stepBackwards(now);
    } else {
        stepForwards(now);
    }
}

// The start delay is timed from the first frame event; the clip is shown when it has passed.
bool MovieClip::waitStartDelay(double now) {
    if (_movie_delay <= 0) {
        return false;
    }
    // During the delay _movie_nexttime holds the time the wait began, with zero meaning not begun.
    // With a delay of 2 and a first event at 10, the clip appears on the first event after 12. The
    // reset to zero then lets that same event make the first step.
    if (_movie_nexttime == 0) {
        _movie_nexttime = now;
        return true;
    }
    if (now - _movie_nexttime <= static_cast<double>(_movie_delay)) {
        return true;
    }
    _movie_delay = 0;
    _movie_nexttime = 0;
    setDrawn(true);
    return false;
}

void MovieClip::stepForwards(double now) {
    const std::int32_t frame = _movie_currentFrame + 1;
    if (frame <= _movie_totalframes) {
        showStep(frame, now);
        // A clip that does not loop finishes in the same event that shows its last frame. A
        // looping one keeps that frame for its full step time, and a later event wraps to 1.
        if (frame == _movie_totalframes && !_movie_animloop) {
            finish();
        }
        return;
    }
    if (_movie_currentFrame != _movie_totalframes) {
        return;
    }
    if (_movie_animloop) {
        setCurrentFrame(1, false);
        _movie_nexttime = now + static_cast<double>(_movie_speed);
    } else {
        finish();
    }
}

void MovieClip::stepBackwards(double now) {
    const std::int32_t frame = _movie_currentFrame - 1;
    // Frame 1 is the end in this direction; from there a looping clip jumps to the last frame.
    if (frame >= 1) {
        showStep(frame, now);
        if (_movie_currentFrame == 1 && !_movie_animloop) {
            finish();
        }
        return;
    }
    if (_movie_animloop) {
        setCurrentFrame(_movie_totalframes, false);
        _movie_nexttime = now + static_cast<double>(_movie_speed);
    } else {
        finish();
    }
}

void MovieClip::showStep(std::int32_t frame, double now) {
    // The initial stop frame of -1 never equals a stepped frame, which is at least 1, so such a
    // clip plays through.
    setCurrentFrame(frame, frame == _movie_stopframe);
    _movie_nexttime = now + static_cast<double>(_movie_speed);
}

// The frame handler stays registered; _movie_end keeps it idle until a play operation.
void MovieClip::finish() {
    _movie_end = true;
    // A clip that destroys itself is disposed without sending MOVIE_COMPLETED, so listeners can't
    // rely on the event in that case.
    if (_movie_destroyself) {
        Dispose();
    } else if (_moviecompletedata.isEmpty()) {
        dispatchEvent(MOVIE_COMPLETED);
    } else {
        dispatchEvent(MOVIE_COMPLETED, Events::EventData(_moviecompletedata));
    }
}

// --- showing a frame ------------------------------------------------------------------------

void MovieClip::setCurrentFrame(std::int32_t frame, bool sframe) {
    // The counter is stored before the script runs, so the script can read the new frame from
    // currentFrame(). The stop comes last and so holds even if the script called play().
    _movie_currentFrame = frame;
    runFrameScript(frame);
    if (_movie_hadmovie) {
        showSheetCell(frame);
    }
    if (sframe) {
        stop();
    }
}

void MovieClip::runFrameScript(std::int32_t frame) {
    if (!frameScript) {
        return;
    }
    // The lookup gives a position, which then indexes the table. A frame without a script, or a
    // clip without a receiver, is passed over silently; only a message nobody takes is logged.
    const int index = frameScript->ContainsKey(frame);
    engine::SceneObject* receiver = scriptReceiver();
    if (index < 0 || !receiver) {
        return;
    }
    const std::string name = (*frameScript)[index].asString();
    if (!receiver->sendMessage(name)) {
        engine::Log::write("frame script " + name + " has no receiver on " + receiver->name());
    }
}

// An explicit target comes first, then the parent container's scene object. The result is null
// when there is neither.
engine::SceneObject* MovieClip::scriptReceiver() const {
    if (engine::SceneObject* target = _movie_handle_target.get()) {
        return target;
    }
    DisplayObjectContainer* container = parent();
    return container ? &container->sceneObject() : nullptr;
}

// Cell i = frame - 1 sits at column i mod columns, row i div columns; frames before the first
// land on cells before the first.
void MovieClip::showSheetCell(std::int32_t frame) {
    engine::Renderer* r = renderer();
    if (!r || _movie_totalcol <= 0) {
        return;
    }
    // With 2 rows of 5 columns, frame 7 is cell 6: column 1, row 1, offset (0.2, 0.5).
    const std::int32_t cell = frame - 1;
    const auto column = static_cast<float>(cell % _movie_totalcol);
    const auto row = static_cast<float>(cell / _movie_totalcol);
    r->mainMaterial().textureOffset = {_movie_percentcol * column, _movie_percentrow * row};
}

engine::Renderer* MovieClip::renderer() const {
    return sceneObject().getComponent<engine::Renderer>();
}

// Hiding the object itself would deactivate it and stop the very frame event that ends the
// start delay, so only its drawing is switched.
void MovieClip::setDrawn(bool drawn) {
    if (engine::Renderer* r = renderer()) {
        r->setEnabled(drawn);
    }
}

// --- disposal -------------------------------------------------------------------------------

void MovieClip::Dispose() {
    // The guard makes a repeated call do nothing. Clearing the events also removes the frame
    // listener, and the base class is disposed last, after the clip has let go of its own data.
    if (deleted()) {
        return;
    }
    clearEvents();
    frameScript.reset();
    frameNames.reset();
    _movie_handle_target = nullptr;
    Sprite::Dispose();
}

void MovieClip::disposeAsChild() {
    // The qualified call is not virtual, so a subclass override of Dispose() is not run on this
    // path.
    MovieClip::Dispose();
}

} // namespace Corvel::Core::Display
