#pragma once
#include "pages/SelectPointBase.h"

#include <cstdint>

namespace Corvel::Core::Display {
class MovieClip;
}
namespace game {
class GameScoreScript;
}

namespace pages {

// One level button of the map: its number, up to three stars and the best score, or a lock.
// The level to play next pulses; pressing an unlocked level shakes it and starts that level.
class LevelSelectThume : public SelectPointBase {
  public:
    // Set in the template.
    engine::Ref<game::GameScoreScript> levelNum;
    engine::Ref<game::GameScoreScript> ScoreNum;
    engine::Ref<Corvel::Core::Display::DisplayObject> ScoreBG;
    engine::Ref<Corvel::Core::Display::DisplayObject> slock;
    // Frame 1 an earned star, frame 2 an empty one.
    engine::Ref<Corvel::Core::Display::MovieClip> star1;
    engine::Ref<Corvel::Core::Display::MovieClip> star2;
    engine::Ref<Corvel::Core::Display::MovieClip> star3;

    // How often the current level's thumb pulses, seconds.
    static constexpr float PulseInterval = 1.5f;

    void init(std::int32_t levelid) override;
    void setStarValue();
    void setScoreValue();
    // One pulse of the current level's thumb.
    void UpdateAnim();
    // End of the press shake: the level starts.
    void ShakeComplete();

    void onPointerDown() override;
    void Dispose() override;
    // Answers "ShakeComplete".
    bool call(std::string_view name, const engine::Value& arg) override;

  private:
    void showLocked();
    void showUnlocked();
    void prepareStars();
    void pulseWhileCurrent();
};

} // namespace pages
