#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace orbtangle {

// The player's name on the leaderboard: a box showing the name, or an invitation to give one. A
// press starts the editing; typed text goes in, Enter keeps it when it is a name (or says why
// not), Escape leaves the name as it was. The front ends feed it: SDL's text input on the desktop,
// an input of the page's own over the box in a browser, drive mode's "text".
class NameField : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    static constexpr const char* Label = "Your name";
    static constexpr const char* Invitation = "Tap to give your name";
    static constexpr const char* Kept = "Name saved.";
    // Design pixels.
    static constexpr engine::Vec2 BoxSize{276, 34};

    void build();

    bool editing() const { return edited.has_value(); }
    // The name as it is being typed, or the kept name.
    const std::string& text() const;
    // The line under the box: why a name was refused, or that it was kept.
    const std::string& message() const { return note; }
    // The box, in design pixels: where an input of the page's own goes.
    engine::Rect box() const;

    void beginEditing();
    // Text the player typed, appended up to the longest name.
    void type(std::string_view typed);
    // The whole text at once, as an input of the page holds it.
    void replaceText(std::string_view typed);
    void erase();
    // Keeps the typed name; false (the box stays open, the reason under it) when it is no name.
    bool commit();
    void cancel();

    void onUpdate() override;

  private:
    void redraw();
    void showCaret(bool shown);

    std::optional<std::string> edited;
    std::string note;
    bool dirty = true;
    float caretClock = 0;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> textHolder;
    engine::Ref<engine::SceneObject> boxFace;
    engine::Ref<engine::SceneObject> caret;
};

} // namespace orbtangle
