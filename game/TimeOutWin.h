#pragma once
#include "game/GameWindow.h"

#include <cstdint>

namespace game {

// Time out: "Play Again" and "Back Menu". Its exit starts a new game or leaves it.
class TimeOutWin : public GameWindow {
  public:
    TimeOutWin() : GameWindow(true) {}

    // Set in the window template.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> ShowMoreTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> AgainTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> BackTxt;
    engine::Ref<Corvel::Core::Display::SimpleButton> Again;
    engine::Ref<Corvel::Core::Display::SimpleButton> Back;

    std::int32_t levelnum = 0;

    void init(std::int32_t level);
    void WindowsIn(const std::string& para) override;
    void PlayAgainHandle();
    void BackHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;
};

} // namespace game
