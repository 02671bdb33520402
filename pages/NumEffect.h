#pragma once
#include "core/display/DisplayObject.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace game {

class GameScoreScript;

// Base of the number tweens a score display carries: it remembers the display it drives and the
// value it shows. The base itself shows the value and does nothing else.
class NumEffect : public Corvel::Core::Display::DisplayObject {
  public:
    NumEffect() = default;

    virtual void init(GameScoreScript* target, std::int32_t tScore,
                      const Corvel::Core::Utils::ParamTable& table);
    void ShowScore();
    virtual void Change(const Corvel::Core::Utils::ParamTable& table);
    virtual void reInit(std::int32_t initScore);
    void reInit();

    GameScoreScript* target() const { return Target.get(); }

    engine::Ref<GameScoreScript> Target;
    std::int32_t score = 0;
    std::string Name = "NumEffect";
};

} // namespace game
