#pragma once
#include "pages/NumEffect.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// Counts the display up to its new value in steps, faster the more is still to add, and calls a
// method by name on a target object once everything has been added.
class ChangeTweenNum : public NumEffect {
  public:
    ChangeTweenNum();

    void init(GameScoreScript* target, std::int32_t tScore,
              const Corvel::Core::Utils::ParamTable& table) override;
    // "Score": amount to add; "add": step size (0 means 5); "delay": seconds before counting.
    void Change(const Corvel::Core::Utils::ParamTable& table) override;
    using NumEffect::reInit;
    void reInit(std::int32_t initScore) override;
    void ScoreAddScore();
    void Dispose() override;

    std::int32_t AddScore = 0;
    std::int32_t tmp_add = 5;
    float delay = 0;
    std::string Callback;
    engine::Ref<engine::SceneObject> CallbackTarget;

  private:
    void pickSpeed();
    void startCounting();
    void stopCounting();
    void finishCounting();
    Corvel::Core::Events::EventHandlerFunction stepHandler();

    // Bumped to cancel a waiting delay routine: a routine only acts for its own generation.
    std::uint32_t delayGeneration = 0;
};

} // namespace game
