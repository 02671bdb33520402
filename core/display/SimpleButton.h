#pragma once
#include "core/display/InteractiveObject.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace Corvel::Core::Display {

class MovieClip;

// A pressable control. While held it shows the down (or, dragging, the over) frame of its face
// clip and dims itself; after a release it ignores the pointer for _button_waittime, so a quick
// second tap reaches nothing. Pages listen for MouseEvent.MOUSE_UP on it.
class SimpleButton : public InteractiveObject {
  public:
    enum class ButtonType : std::int32_t { none = 0, simple = 1 };

    static inline std::int32_t _button_upframe = 1;
    static inline std::int32_t _button_downframe = 2;
    static inline std::int32_t _button_overframe = 3;
    // Every class-wide value as a fresh process has it.
    static void reset() {
        _button_upframe = 1;
        _button_downframe = 2;
        _button_overframe = 3;
    }

    // Tuning, set in the object template.
    // The face; when it is a MovieClip its one-row sheet supplies the press-state frames.
    engine::Ref<DisplayObject> _button_display;
    std::int32_t _button_movie_col = 1;
    float _button_downalpha = 0.95f;
    bool _button_needwait = true;
    float _button_waittime = 0.3f;

    ButtonType buttontype() const { return _buttontype; }
    void setButtontype(ButtonType value) { _buttontype = value; }

    void Dispose() override;

    void onStart() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;
    // Back to the up look, unlocked: a cancelled press is no click.
    void onPointerCancel() override;
    // A desktop pointer resting on the button without a press shows the over frame; moving
    // off shows the up frame again.
    void setHovered(bool over);

  private:
    // The face clip while the button shows press states.
    MovieClip* faceClip() const;
    // Shows `frame` when the face clip has more than `fewerFrames` frames.
    void showFaceFrameBeyond(std::int32_t frame, std::int32_t fewerFrames);
    void showUpLook();
    Events::EventHandlerFunction waitHandler();
    void lockInput();
    void ButtonWaitFrameHandle();

    ButtonType _buttontype = ButtonType::none;
    std::int32_t _button_waittotalframes = 0;
    std::int32_t _button_waitcurrentframe = 0;
};

} // namespace Corvel::Core::Display
