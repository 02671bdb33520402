#pragma once
#include "core/display/DisplayObject.h"

namespace game {

// The level's progress bar: the bar's picture is cut from its left end by a mask that eases
// towards the wanted fraction, a tenth of the gap per update.
class GameMission : public Corvel::Core::Display::DisplayObject {
  public:
    static constexpr float maskWidth = 244;
    static constexpr float maskHeight = 35;

    // Set in the template: the bar's picture, its origin at its left end.
    engine::Ref<Corvel::Core::Display::DisplayObject> timebar;
    float prevPer = 0;
    float currPer = 1;

    void Init();
    void update();
    void ChangeTimer(float per);

  private:
    void cutTo(float width);
};

} // namespace game
