#pragma once
#include "game/GameWindow.h"

#include <cstdint>

namespace game {

class GameScoreScript;

// Level cleared: the time bonus, "Next Level" and "Ranking". Its exit starts the next level.
class LevelChear : public GameWindow {
  public:
    LevelChear() : GameWindow(true) {}

    // Set in the window template.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> BounsTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> NextTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> RankTxt;
    engine::Ref<Corvel::Core::Display::SimpleButton> Next;
    engine::Ref<Corvel::Core::Display::SimpleButton> Rank;
    engine::Ref<GameScoreScript> TimeBounsNum;

    std::int32_t levelnum = 0;

    void init(std::int32_t level, std::int32_t Bouns);
    void WindowsIn(const std::string& para) override;
    void NextLevelHandle();
    void RankHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;
};

} // namespace game
