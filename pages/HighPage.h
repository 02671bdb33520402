#pragma once
#include "pages/FrontPage.h"

namespace game {
class GameScoreScript;
}

namespace pages {

// The best score, Back Menu and Play Game.
class HighPage : public FrontPage {
  public:
    HighPage();

    // Set by the page template.
    engine::Ref<Corvel::Core::Display::SimpleButton> BackButtom;
    engine::Ref<Corvel::Core::Display::SimpleButton> PlayButton;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> BackTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> PlayTxt;
    engine::Ref<game::GameScoreScript> HighNum;
    // The label over the best score.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> BestTxt;

    void OnInit(std::int32_t pageIndex) override;
    void BackHandle();

  protected:
    void registerHandlers() override;
};

} // namespace pages
