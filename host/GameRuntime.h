#pragma once
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "host/DesktopActivity.h"
#include "host/HostOptions.h"

#include <functional>
#include <optional>

namespace orbtangle {

// Process-wide set-up before any world exists: the user data folder and the log file, where the
// assets are, the servers from the command line, the seed.
// Without --seed the seed comes from the system's entropy.
void prepareProcess(const HostOptions& options);

// The world with the game (or the demo) in it, and the desktop answering the game's host calls.
// The runs step it through a backend of their own.
class GameRuntime {
  public:
    // Later leaves the world empty until buildScene(): a window opened on it before tells the
    // scale that the first page's art can be decoded at while the scene is built.
    enum class Scene { Now, Later };
    GameRuntime(const HostOptions& options, HostPresenter& presenter, Scene build = Scene::Now);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::World& world() { return scene; }
    DesktopActivity& activity() { return desktop; }

    // The game's scene (or the demo), once.
    void buildScene();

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
    bool demo;
    bool built = false;
    std::optional<data::NextGame> watchAtStart;
};

} // namespace orbtangle
