#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "engine/core/Template.h"
#include "game/rules/Board.h"

#include <cstdint>
#include <vector>

namespace game {

// One board cell: it keeps its slot number and home for its whole life and only changes its
// face (a clone of the face template of its frame), its current y while falling and its
// visibility while its line is dragged.
class gelenSatis : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    using FaceTemplate = engine::Template<Corvel::Core::Display::DisplayObject>;

    // Set in the cell template: one face per frame, index frame - 1.
    std::vector<FaceTemplate> Gelens_link;
    std::int32_t _totalframes = rules::TotalFrames;

    engine::Ref<Corvel::Core::Display::DisplayObject> GelensObject;
    std::int32_t no = 0;
    rules::genlenUV pos{};
    std::int32_t color = 0;
    bool bomb = false;

    void init() {}
    // Shows the face of `frame`; a frame without a face template is logged and ignored.
    void gotoAndStop(std::int32_t frame);
    std::int32_t _currentframe() const { return frame; }

  private:
    std::int32_t frame = 0;
};

} // namespace game
