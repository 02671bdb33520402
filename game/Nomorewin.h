#pragma once
#include "game/GameWindow.h"

namespace game {

// "No More Moves!": shows itself for a moment and goes; its exit deals a new board.
class Nomorewin : public GameWindow {
  public:
    static constexpr float ShowSeconds = 0.5f;

    Nomorewin() : GameWindow(false) {}

    void init();
    void WindowsIn(const std::string& para) override;
    void WindowsOut(const std::string& Type) override;
    void Dispose() override;

  private:
    // The wait started by WindowsIn ("HideWindowHandle"); disposal cancels it.
    bool hideWaiting = false;
};

} // namespace game
