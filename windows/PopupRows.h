#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/InteractiveObject.h"
#include "core/utils/ParamTable.h"
#include "engine/core/Template.h"
#include "windows/FileReader.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace windows {

class Popup;

// One row of a popup. Its art lists are filled in its template; init clones the art the
// record names ("title_id") and places it centred on the popup.
class PopupRow : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    using ArtTemplate = engine::Template<Corvel::Core::Display::DisplayObject>;

    // Height of the row in Flash pixels. (Not `height`: that is the display object's own.)
    float rowHeight = 0;
    std::vector<ArtTemplate> title;
    std::vector<ArtTemplate> message;

    virtual void init(const Corvel::Core::Utils::ParamTable& para) = 0;

  protected:
    // Clones art[index] under the row, 1.1 units right of its origin and `below` units down.
    void placeArt(const std::vector<ArtTemplate>& art, int index, float below);
    // Two thirds of the row height, in the rounded form the layout was drawn with.
    float artDropForCaption() const;
};

// Kind 0: title art.
class wintop : public PopupRow {
  public:
    wintop() { rowHeight = 42; }
    void init(const Corvel::Core::Utils::ParamTable& para) override;
};

// Kind 1: message art.
class wintopMess : public PopupRow {
  public:
    wintopMess() { rowHeight = 40; }
    void init(const Corvel::Core::Utils::ParamTable& para) override;
};

// Kinds 2 and 3: a caption over a button that reports ButtonName to the popup.
class PopupButtonRow : public PopupRow {
  public:
    void init(const Corvel::Core::Utils::ParamTable& para) override;
    void ButtonHandle();
    void Dispose() override;

    engine::Ref<Corvel::Core::Display::InteractiveObject> ButtonBG;
    std::string ButtonName;
    engine::Ref<Popup> Popup_Root;
};

class wincenterbutton : public PopupButtonRow {
  public:
    wincenterbutton() { rowHeight = 35; }
};

class winButtomButton : public PopupButtonRow {
  public:
    winButtomButton() { rowHeight = 40; }
};

// Kind 4: the recommended app's icon, downloaded into Images.
class winImageload : public PopupRow {
  public:
    winImageload() { rowHeight = 80; }
    void init(const Corvel::Core::Utils::ParamTable& para) override;
    void loadCompletedHandle();
    void loadErrorHandle();

    engine::Ref<engine::SpriteRenderer> Images;

  private:
    // Released with the component, after the frame phase in which the row is disposed.
    std::unique_ptr<FileReader> loader;
};

} // namespace windows
