#pragma once
#include "core/events/EventHandlerFunction.h"
#include "core/utils/ParamTable.h"
#include "windows/WindowsBase.h"

#include <string>
#include <string_view>

namespace Corvel::Core::Display {
class DisplayObjectContainer;
class SimpleButton;
} // namespace Corvel::Core::Display

namespace game {

// What the game page's windows share: their captions, the click sound, the answer to the page
// by name, and the interstitial and cross-promotion widget that most of them show.
class GameWindow : public windows::WindowsBase {
  public:
    // The three caption layouts of the windows.
    enum class Caption { Title, Body, WideBody };
    static Corvel::Core::Utils::ParamTable captionLayout(Caption kind);

    // usesWidget: the window shows the cross-promotion widget and hides it when it goes.
    explicit GameWindow(bool showsWidget) : usesWidget(showsWidget) {}

    void Dispose() override;

  protected:
    // A caption from the stage's text template, in `holder`.
    void writeCaption(Corvel::Core::Display::DisplayObjectContainer* holder, std::string_view text,
                      Caption kind);
    // Once the window is closing it has given its answer, and its buttons take no other: Ranking
    // pressed while Resume closes the pause window would open the leaderboard over the game.
    void onRelease(Corvel::Core::Display::SimpleButton* button,
                   Corvel::Core::Events::EventHandlerFunction handler);
    void playClick() const;
    // Calls `method` on the page the window belongs to.
    void reportToPage(std::string_view method, const engine::Value& arg = {});
    // An interstitial when the level has reached `fromLevel` and a draw in [0, 10) reaches
    // `drawAtLeast`; then the widget.
    void offerAdverts(std::int32_t level, std::int32_t fromLevel, std::int32_t drawAtLeast);

  private:
    void callWidget(std::string_view name, const engine::Value& arg) const;

    bool usesWidget;
};

} // namespace game
