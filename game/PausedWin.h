#pragma once
#include "game/GameWindow.h"

#include <cstdint>

namespace game {

// Paused: "Resume", "Ranking" and "Back Menu". Its exit resumes the game or leaves it.
class PausedWin : public GameWindow {
  public:
    PausedWin() : GameWindow(true) {}

    // Set in the window template.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> ShowMoreTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> ResumeTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> RankTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> MenuTxt;
    engine::Ref<Corvel::Core::Display::SimpleButton> Resume;
    engine::Ref<Corvel::Core::Display::SimpleButton> Rank;
    engine::Ref<Corvel::Core::Display::SimpleButton> Menu;

    std::int32_t levelnum = 1;

    void init(std::int32_t level);
    void WindowsIn(const std::string& para) override;
    void ResumeHandle();
    void MenuHandle();
    void RankHandle();
    void MoreHandle();
    void FeedBackHandle();
    void WindowsOut(const std::string& Type) override;
};

} // namespace game
