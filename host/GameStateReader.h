#pragma once
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PageInterface;
namespace engine {
class BoxCollider2D;
class Component;
class World;
} // namespace engine
namespace game {
class MainPage;
}
namespace windows {
class WindowsBase;
}

namespace orbtangle {

class LeaderboardOverlay;

// The game page's state as drive mode reports it and the bot reads it.
struct GameSnapshot {
    int level = 0;
    int score = 0;
    int highScores = 0;
    float point = 0;
    float pointTarget = 0;
    int gameTimeNum = 0;
    int timebonus = 0;
    bool gamepause = false;
    bool movable = false;
    // Entry 0 is cell 1.
    std::array<int, 49> board{};
    bool busy = false;
    // The seed the rules deal from, and whether a replay is being watched, at what speed.
    std::uint64_t seed = 0;
    bool watching = false;
    int watchSpeed = 1;
};

// Reads the running game from outside: the current page, its open windows, the game page's
// state and where its controls are.
class GameStateReader {
  public:
    explicit GameStateReader(const engine::World& inWorld) : world(inWorld) {}

    PageInterface* currentPage() const;
    // Empty before the first page.
    std::string pageName() const;
    // A page change is sliding the camera: the pages are not where they will stand.
    bool pageChanging() const;
    // Oldest first.
    std::vector<windows::WindowsBase*> openWindows() const;
    std::vector<std::string> windowNames() const;
    game::MainPage* gamePage() const;
    std::optional<GameSnapshot> game() const;
    // The page, its windows, the sound switch and, on the game page, the game: what drive mode's
    // "state" answers and the web page's test hook reads.
    nlohmann::json state() const;

    // The centre, in design pixels, of the collider of the visible control of that name: in the
    // top window first, then on the current page.
    std::optional<engine::Vec2> controlCentre(std::string_view name) const;
    // The same control's press target: the collider a tap on its centre reaches.
    const engine::BoxCollider2D* controlCollider(std::string_view name) const;
    // The top window over the current page, if one is open.
    windows::WindowsBase* topWindow() const;
    // The leaderboard over the current page, if it is open.
    LeaderboardOverlay* leaderboard() const;
    // What takes the player's presses now: the leaderboard, else the top window, else the page.
    engine::Component* topPlace() const;

    // A component's class without its namespaces ("PausedWin", "Tip").
    static std::string className(const engine::Component& component);

  private:
    const engine::World& world;
};

} // namespace orbtangle
