#pragma once
#include "core/display/DisplaySettings.h"
#include "data/GameBaseData.h"

namespace engine {
class Prefs;
}

namespace data {

// The game's global state, one per process, with this game's configuration. It is also the
// framework's display settings: the screen mode and debug switch are the game data's own.
class GameData : public GameBaseData, public Corvel::Core::Display::DisplaySettings {
  public:
    ~GameData() override;

    // The singleton, created on the first call; nothing else creates one.
    static GameData& getInstance();
    // A fresh singleton and fresh class-wide values, as at process start (tests, repeated runs).
    static void resetInstance();
    // The preference store to use instead of engine::Prefs::shared() (tests, the host); null
    // goes back to the shared store.
    static void usePrefs(engine::Prefs* store);

    // This game's boards, modes, services and levels, then the base screen and design sizes.
    void InitAry(engine::Vec2 screenPixels) override;

    bool portrait() const override;
    bool debug() const override { return IsDebug; }
    void recordScreenFit(bool showMainAd, bool wideScreen) override;

  private:
    GameData();
    void installBoards(int count);
    void installScreenLimits() const;
};

} // namespace data
