#pragma once
#include "pages/FrontPage.h"
#include "pages/HelpHint.h"

namespace pages {

// Three lines of rules, Back Menu and Play Game.
class HelpPage : public FrontPage {
  public:
    HelpPage();

    // Set by the page template.
    engine::Ref<Corvel::Core::Display::SimpleButton> BackButtom;
    engine::Ref<Corvel::Core::Display::SimpleButton> PalyButtom;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> BackTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> PlayTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HelpTxt1;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HelpTxt2;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HelpTxt3;
    // How a move goes, above the rules.
    engine::Ref<HelpHint> Hint;

    void OnInit(std::int32_t pageIndex) override;
    void BackHandle();

  protected:
    void registerHandlers() override;
};

} // namespace pages
