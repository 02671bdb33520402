/*
 * Shows the best score with its label and the Back and Play buttons. OnInit prepares the number,
 * writes the captions and then sets the score, while the inherited OnShow hooks up the buttons
 * through registerHandlers.
 */
#include "pages/HighPage.h"

#include "core/display/SimpleButton.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "pages/GameScoreScript.h"

using data::GameConfig;
using data::GameData;

using Corvel::Core::Events::EventHandlerFunction;

namespace pages {

HighPage::HighPage() : FrontPage("HighPage", 60, 40) {}

void HighPage::OnInit(std::int32_t pageIndex) {
    PageInterface::OnInit(pageIndex);
    addSharedButtons();
    showSoundMark();
    const auto caption = buttonCaption(-14);
    if (auto* best = HighNum.get()) {
        // Builds the digit slots, so it has to run before setNumber below.
        best->init();
    }
    writeCaption(BackTxt.get(), "Back Menu", "font1", caption);
    writeCaption(PlayTxt.get(), "Play Game", "font1", caption);
    if (auto* label = BestTxt.get()) {
        addChild(label, true);
        writeCaption(label, "Best Score", "font1", caption);
    }
    if (auto* best = HighNum.get()) {
        GameData& data = GameData::getInstance();
        // This is the best score kept under scoreMode_Index; the level map shows the one under
        // levelMode_Index.
        best->setNumber(data.getHighScore(data.scoreMode_Index));
    }
}

void HighPage::registerHandlers() {
    registerSharedHandlers();
    onRelease(BackButtom.get(), EventHandlerFunction::bind(this, &HighPage::BackHandle));
    onRelease(PlayButton.get(), EventHandlerFunction::bind(this, &FrontPage::PlayHandle));
}

void HighPage::BackHandle() {
    goBackTo(GameConfig::MENU_INDEX);
}

} // namespace pages
