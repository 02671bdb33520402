#pragma once
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "host/DesktopActivity.h"
#include "host/HostOptions.h"

#include <functional>

namespace orbtangle {

// Process-wide set-up before any world exists: the user data folder and the log file, where the
// assets are, the servers from the command line, the seed.
void prepareProcess(const HostOptions& options);

// The world with the game (or the demo) in it, and the desktop answering the game's host calls.
// The runs step it through a backend of their own.
class GameRuntime {
  public:
    GameRuntime(const HostOptions& options, HostPresenter& presenter);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::World& world() { return scene; }
    DesktopActivity& activity() { return desktop; }

    // The application quits: the game's quit hooks run (the stage may start an upload), then
    // the exchanges with the server are given their time.
    void quit(const std::function<void()>& stepFrame);
    // Frames go on, through stepFrame, until the game's exchanges with its server are done or a
    // few seconds have passed.
    void awaitExchanges(const std::function<void()>& stepFrame);

  private:
    engine::Prefs& store;
    engine::World scene;
    DesktopActivity desktop;
};

} // namespace orbtangle
