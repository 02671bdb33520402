#pragma once
#include "data/GameBaseData.h"

namespace engine {
class Prefs;
}

// The game's global state, one per process, with this game's configuration.
class GameData : public GameBaseData {
  public:
    // The singleton, created on the first call; nothing else creates one.
    static GameData& getInstance();
    // A fresh singleton and fresh class-wide values, as at process start (tests, repeated runs).
    static void resetInstance();
    // The preference store to use instead of engine::Prefs::shared() (tests, the host); null
    // goes back to the shared store.
    static void usePrefs(engine::Prefs* store);

    // This game's boards, modes, services and levels, then the base screen and design sizes.
    void InitAry(engine::Vec2 screenPixels) override;

  private:
    GameData() = default;
    void installBoards(int count);
    void installScreenLimits() const;
};
