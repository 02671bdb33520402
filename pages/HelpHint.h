#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "engine/core/Object.h"

#include <vector>

namespace pages {

// The help page's moving picture of a move: a row of bubbles slides one cell to the right, the
// bubble leaving the right end coming back in at the left, four of a colour line up and burst,
// and the row comes back to start again. It moves on every drawn frame.
class HelpHint : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    // Set by the page template: the row's bubbles from left to right, the first one standing
    // a cell left of the row, seen only once it slides in (the wrap-around copy of the last).
    std::vector<engine::Ref<Corvel::Core::Display::DisplayObject>> cells;
    float pitch = 50;
    // After the slide, this many bubbles from the left are of one colour and burst.
    int groupSize = 4;

    void start();
    void onLateUpdate() override;

  private:
    void show(double t);

    std::vector<float> homeX;
    std::vector<float> homeScale;
    double born = 0;
    bool running = false;
};

} // namespace pages
