#pragma once
#include "core/utils/ParamTable.h"
#include "windows/WindowsBase.h"

#include <string>
#include <string_view>

namespace Corvel::Core::Display {
class DisplayObjectContainer;
class Stage;
} // namespace Corvel::Core::Display
namespace Corvel::Core::Utils {
class Timer;
}

namespace Corvel::Core::Window {

// A one-line banner that pops up over the page for 1.3 s and then closes and disposes itself.
// It always takes the fixed id TipWindow_Id, so a page shows one at a time.
class Tip : public windows::WindowsBase {
  public:
    static constexpr float DisplaySeconds = 1.3f;

    // Lays out `txtstr` (an ImageText parameter table in Para), fits the background to it and
    // opens the banner.
    void Init(const std::string& fontName, std::string_view txtstr, const Utils::ParamTable& Para);
    void WindowsIn(const std::string& para) override;
    void WaitDissComplete();
    void WindowsOut(const std::string& Type) override;

    engine::Ref<Display::DisplayObject> leftObj;
    engine::Ref<Display::DisplayObject> centerObj;
    engine::Ref<Display::DisplayObject> rightObj;
    engine::Ref<Display::DisplayObjectContainer> Text;
    float center_width = 10;
    float left_width = 25;
    float right_width = 25;
    engine::Ref<Utils::Timer> DimissTime;

  private:
    Display::Stage* owningStage() const;
    void attachParts();
    void makeDismissTimer();
    // Width of the laid-out text, 0 without a text template.
    float layOutText(const std::string& fontName, std::string_view txtstr, const Utils::ParamTable& Para);
    void fitBackground(float textWidth);
    Events::EventHandlerFunction dismissHandler();
};

} // namespace Corvel::Core::Window
