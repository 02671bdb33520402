#pragma once
#include "pages/FrontPage.h"

namespace pages {

// The first page: title art, Play / Help / HighScore, the sound and rank buttons.
class MenuPage : public FrontPage {
  public:
    MenuPage();

    // Set by the page template.
    engine::Ref<Corvel::Core::Display::SimpleButton> PlayButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> HelpButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> HighButton;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> PlayTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HelpTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HighTxt;
    engine::Ref<Corvel::Core::Display::DisplayObject> Icon;

    // How far the Play button moves down when the host's leaderboard is "Tern".
    static constexpr float TernPlayShift = 50;

    void OnInit(std::int32_t pageIndex) override;
    void HelpHandle();
    void HighHandle();

  protected:
    void registerHandlers() override;
};

} // namespace pages
