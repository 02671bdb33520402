#pragma once
#include "core/events/EventHandlerFunction.h"
#include "core/utils/ParamTable.h"
#include "pages/PageInterface.h"

#include <string>
#include <string_view>

namespace Corvel::Core::Display {
class DisplayObject;
class DisplayObjectContainer;
class SimpleButton;
class TweenButton;
} // namespace Corvel::Core::Display

namespace pages {

// What the menu, help and high-score pages share: the sound and rank buttons with the sound-off
// mark, the more-games handler, bitmap captions in their holders, and a body of OnShow that
// runs once (handlers, a prompt, the cross-promotion widget).
class FrontPage : public PageInterface {
  public:
    // Set by the page template.
    engine::Ref<Corvel::Core::Display::TweenButton> SoundBtn;
    engine::Ref<Corvel::Core::Display::TweenButton> RankBtn;
    engine::Ref<Corvel::Core::Display::DisplayObject> SoundX;

    void SoundBtnHandle();
    void RankHandle();
    void MoreHandle();
    // Every front page leads forward to the game page.
    void PlayHandle();

    void OnShow(const Corvel::Core::Utils::ParamTable& Para) override;
    void Dispose() override;

    // Caption layouts of the three pages.
    static Corvel::Core::Utils::ParamTable buttonCaption(float offY);
    static Corvel::Core::Utils::ParamTable ruleLine();

  protected:
    // Where the page shows the cross-promotion widget, and its name.
    FrontPage(std::string pageName, float flowAdsX, float flowAdsY);

    // The page's own handlers, registered once by OnShow.
    virtual void registerHandlers() = 0;
    void registerSharedHandlers();
    // The click, then a forward or backward change to page number `page`.
    void goForwardTo(std::int32_t page);
    void goBackTo(std::int32_t page);
    // Shows the sound-off mark exactly while sound is off.
    void showSoundMark() const;
    void addSharedButtons();
    // A clone of the stage's text template in `holder`, laid out with `Para`.
    void writeCaption(Corvel::Core::Display::DisplayObjectContainer* holder, std::string_view text,
                      const std::string& face, const Corvel::Core::Utils::ParamTable& Para);
    // `handler` runs on MouseEvent.MOUSE_UP of the button.
    static void onRelease(Corvel::Core::Display::SimpleButton* button,
                          Corvel::Core::Events::EventHandlerFunction handler);

  private:
    std::string pageName;
    float flowAdsX;
    float flowAdsY;
};

} // namespace pages
