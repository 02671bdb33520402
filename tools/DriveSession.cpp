/*
 * Lets another program play the game over text lines. Each line is a JSON object whose "cmd" picks
 * a handler from a table, and it gets one JSON line back: "ok" with the engine time and any
 * results, or an error. A handler refuses bad arguments by throwing, which the session turns into
 * an error reply before it goes on to the next line. Frames are stepped by the step, tap and quit
 * commands, so after a press, move or release the caller must step to let the game react over
 * time. The last pointer position is kept between commands.
 */
#include "tools/DriveSession.h"

#include "data/publicMethods.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Prefs.h"
#include "host/DesignSpace.h"
#include "host/DesktopKeys.h"
#include "host/GameRuntime.h"
#include "sound/SoundBase.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>

using data::publicMethods;

namespace orbtangle {
namespace {

using nlohmann::json;

// A command the session cannot carry out; its text goes back as the error.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr long long MostFramesAStep = 10'000'000;
// Far enough off the stage for any drag, near enough to stay a sane number.
constexpr double FarthestPointer = 100'000;

// Looks the key up with find because operator[] on a const object must not be given a missing key.
// The result refers into `command` and lives only as long as it does.
const json& member(const json& command, const char* name) {
    const auto it = command.find(name);
    if (it == command.end()) {
        throw Refused(std::string("missing \"") + name + "\"");
    }
    return *it;
}

// Checks the type itself so that the error names the field; the library's own type error would be
// reported as "not a JSON command".
std::string text(const json& command, const char* name) {
    const json& value = member(command, name);
    if (!value.is_string()) {
        throw Refused(std::string("\"") + name + "\" must be a string");
    }
    return value.get<std::string>();
}

double coordinate(const json& command, const char* name) {
    const json& value = member(command, name);
    // The type test comes first because get<double> throws on a non-number. The limit itself is
    // allowed: 100000 passes, -100000.5 is refused.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::abs(value.get<double>()) > FarthestPointer) {
        throw Refused(std::string("\"") + name + "\" must be a number of design pixels");
    }
    return value.get<double>();
}

// Braces evaluate left to right, so with both coordinates missing the error names "x".
engine::Vec2 designPoint(const json& command) {
    return {static_cast<float>(coordinate(command, "x")), static_cast<float>(coordinate(command, "y"))};
}

// The clock adds up its steps; to the nanosecond the sum is the frames times the step.
double engineTime(const engine::World& world) {
    // With a step of 1/60, sixty additions can end a hair away from 1; rounding to nine decimals
    // gives back 1.
    return std::round(world.clock().now() * 1e9) / 1e9;
}

// The JSON type follows the alternative the value holds, so a number stays a number and a string a
// string.
json prefValue(const engine::Prefs::Value& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

json advertsShown(const AdvertPlaceholders& places) {
    // Starts as an array so that no adverts gives [] and not null.
    json list = json::array();
    for (const ShownAdvert& advert : places.shown()) {
        list.push_back({{"name", advert.name},
                        {"left", advert.left},
                        {"top", advert.top},
                        {"right", advert.right},
                        {"bottom", advert.bottom}});
    }
    return list;
}

} // namespace

// Keeps references only: the runtime and the backend must outlive the session.
DriveSession::DriveSession(GameRuntime& r, engine::HeadlessBackend& b)
    : runtime(r), backend(b), stateReader(r.world()) {}

// Built on the first call and shared by all sessions. A new command needs an entry here, or
// answer() refuses its name as unknown.
const std::map<std::string, DriveSession::Command, std::less<>>& DriveSession::commands() {
    static const std::map<std::string, Command, std::less<>> table{
        {"step", &DriveSession::step},       {"press", &DriveSession::press},
        {"move", &DriveSession::move},       {"release", &DriveSession::release},
        {"tap", &DriveSession::tap},         {"key", &DriveSession::key},
        {"state", &DriveSession::state},     {"screenshot", &DriveSession::screenshot},
        {"focus", &DriveSession::focus},     {"host", &DriveSession::host},
        {"message", &DriveSession::message}, {"log", &DriveSession::log},
        {"prefs", &DriveSession::prefs},     {"text", &DriveSession::typeText},
        {"quit", &DriveSession::quit},
    };
    return table;
}

// Gives exactly one reply for a line, also for an empty one, which fails to parse. Only JSON
// errors and refusals become replies; other exceptions pass on to the caller.
std::string DriveSession::answer(std::string_view line) {
    json reply;
    try {
        const json command = json::parse(line);
        if (!command.is_object()) {
            throw Refused("a command is a JSON object");
        }
        const std::string name = text(command, "cmd");
        const auto it = commands().find(name);
        if (it == commands().end()) {
            throw Refused("unknown command \"" + name + "\"");
        }
        reply = (this->*(it->second))(command);
    } catch (const json::exception& e) {
        reply = {{"ok", false}, {"error", std::string("not a JSON command: ") + e.what()}};
    } catch (const Refused& e) {
        reply = {{"ok", false}, {"error", e.what()}};
    }
    // Bad bytes from the game's texts must not break the line protocol.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The time is read when this is called, so handlers call it after their work to count the frames
// they ran. Those with more to tell add their keys to this object.
json DriveSession::done() const {
    return {{"ok", true}, {"time", engineTime(runtime.world())}};
}

void DriveSession::stepFrames(long long count) {
    backend.stepFrames(count);
}

json DriveSession::step(const json& command) {
    long long frames = 1;
    if (command.contains("frames")) {
        const json& value = command["frames"];
        // Only integers pass, so 2.0 is refused. An unsigned value too big for long long turns
        // negative in the conversion, such as 18446744073709551615 to -1, and fails the test for
        // below 0. Zero is allowed and runs no frame.
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > MostFramesAStep) {
            throw Refused("\"frames\" must be a whole number from 0 to " + std::to_string(MostFramesAStep));
        }
        frames = value.get<long long>();
    }
    stepFrames(frames);
    return done();
}

json DriveSession::press(const json& command) {
    // Kept in screen coordinates for a later release without a position. A refused point throws
    // before the assignment, so the old position stays.
    pointer = designToScreen(runtime.world(), designPoint(command));
    runtime.world().pointerPress(pointer);
    return done();
}

json DriveSession::move(const json& command) {
    pointer = designToScreen(runtime.world(), designPoint(command));
    runtime.world().pointerMove(pointer);
    return done();
}

// Where the pointer was last sent, unless the command says where it lets go.
json DriveSession::release(const json& command) {
    // Either coordinate alone asks for both: with just "x" the command is refused for the missing
    // "y".
    if (command.contains("x") || command.contains("y")) {
        pointer = designToScreen(runtime.world(), designPoint(command));
    }
    runtime.world().pointerRelease(pointer);
    return done();
}

json DriveSession::tap(const json& command) {
    const std::string name = text(command, "name");
    // Looked up once, before the press: the release goes to the same point even if the control
    // moves in the frame between.
    const auto centre = stateReader.controlCentre(name);
    if (!centre) {
        throw Refused("no visible control \"" + name + "\" on the page or its top window");
    }
    engine::World& world = runtime.world();
    pointer = designToScreen(world, *centre);
    world.pointerPress(pointer);
    // Gives the game one frame with the pointer down. No frame follows the release, so the caller
    // steps to see what the tap did.
    stepFrames(1);
    world.pointerRelease(pointer);
    return done();
}

json DriveSession::key(const json& command) {
    const std::string name = text(command, "key");
    const auto pressed = desktopKeyNamed(name);
    if (!pressed) {
        throw Refused("unknown key \"" + name + "\"");
    }
    // Full screen is just a flag here, flipped by the key and reported by state; the other keys go
    // to the activity.
    if (*pressed == DesktopKey::FullScreen) {
        fullScreen = !fullScreen;
    } else {
        applyDesktopKey(stateReader, runtime.activity(), *pressed);
    }
    return done();
}

// As typed on the keyboard: only a name box being edited takes it.
json DriveSession::typeText(const json& command) {
    if (!typeDesktopText(runtime.activity(), text(command, "text"))) {
        throw Refused("no name box is taking text");
    }
    return done();
}

json DriveSession::state(const json&) {
    json reply = done();
    // Keys from the game's state replace equal ones set by done(), and the two set below replace
    // equal ones from the state.
    reply.update(stateReader.state());
    reply["fullScreen"] = fullScreen;
    reply["adverts"] = advertsShown(runtime.activity().adverts());
    return reply;
}

json DriveSession::screenshot(const json& command) {
    const std::string path = text(command, "path");
    // A NUL would cut the name short and the picture would land somewhere else.
    if (path.empty() || path.find('\0') != std::string::npos) {
        throw Refused("\"path\" must name a file");
    }
    // Draws the frame as it stands: a screenshot does not move time.
    backend.drawFrame(runtime.world());
    if (!backend.writePicture(path)) {
        throw Refused("could not write " + path);
    }
    return done();
}

json DriveSession::focus(const json& command) {
    const json& value = member(command, "value");
    if (!value.is_boolean()) {
        throw Refused("\"value\" must be true or false");
    }
    runtime.world().notifyFocus(value.get<bool>());
    return done();
}

json DriveSession::host(const json&) {
    json calls = json::array();
    // Read before the calls are taken, so it is the count as it stood while they were still
    // waiting.
    const std::size_t dropped = runtime.activity().droppedCalls();
    for (const HostCall& call : runtime.activity().takeCalls()) {
        calls.push_back({call.action, call.argument});
    }
    json reply = done();
    reply["calls"] = std::move(calls);
    reply["dropped"] = dropped;
    return reply;
}

json DriveSession::message(const json& command) {
    std::string arg;
    // The argument may be left out and is then sent as an empty string, but if given it must be a
    // string.
    if (command.contains("arg")) {
        arg = text(command, "arg");
    }
    // All the texts are checked before the call, so a refused command posts nothing. Argument
    // order is unspecified: with both "object" and "method" missing, the error may name either.
    runtime.world().postHostMessage(text(command, "object"), text(command, "method"), std::move(arg));
    return done();
}

json DriveSession::log(const json&) {
    json reply = done();
    reply["dropped"] = logLines.dropped();
    reply["lines"] = logLines.take();
    return reply;
}

json DriveSession::prefs(const json&) {
    // Starts as an object so that empty prefs give {} and not null.
    json values = json::object();
    for (const auto& [key, value] : publicMethods::prefs().keys()) {
        values[key] = prefValue(value);
    }
    json reply = done();
    reply["prefs"] = std::move(values);
    return reply;
}

json DriveSession::quit(const json&) {
    // The runtime gets a way to run single frames and decides itself how many its shutdown needs.
    runtime.quit([this] { stepFrames(1); });
    quitting = true;
    return done();
}

int runDrive(GameRuntime& runtime, engine::HeadlessBackend& backend, std::istream& in, std::ostream& out) {
    DriveSession session(runtime, backend);
    std::string line;
    // Asks finished() before reading, so after a quit it does not wait for another line. The reply
    // to the quit has gone out by then.
    while (!session.finished() && std::getline(in, line)) {
        // Flushed after each reply, as the other side may wait for it before sending its next
        // command; left in the buffer, both would wait.
        out << session.answer(line) << '\n' << std::flush;
    }
    // The input ended without a quit command, so the game is shut down here; after a quit command
    // this must not happen twice.
    if (!session.finished()) {
        runtime.quit([&backend] { backend.step(); });
    }
    return 0;
}

} // namespace orbtangle
