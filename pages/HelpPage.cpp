/*
 * Fills the help page with captions, three lines of rules and a moving hint, and wires its Back
 * and Play buttons. OnInit puts the rule holders on the page before it writes into them. The
 * button handlers are hooked up separately, when the inherited OnShow calls registerHandlers.
 */
#include "pages/HelpPage.h"

#include "core/display/SimpleButton.h"
#include "data/GameConfig.h"

using data::GameConfig;

using Corvel::Core::Events::EventHandlerFunction;

namespace pages {

HelpPage::HelpPage() : FrontPage("HelpPage", 60, 40) {}

void HelpPage::OnInit(std::int32_t pageIndex) {
    PageInterface::OnInit(pageIndex);
    showSoundMark();
    addSharedButtons();
    addChildAdapte(HelpTxt1.get(), true);
    addChildAdapte(HelpTxt2.get(), true);
    addChildAdapte(HelpTxt3.get(), true);
    const auto caption = buttonCaption(-14);
    writeCaption(BackTxt.get(), "Back Menu", "font1", caption);
    writeCaption(PlayTxt.get(), "Play Game", "font1", caption);
    const auto rule = ruleLine();
    writeCaption(HelpTxt1.get(), "Connect four or more same bubble to score point.", "font2", rule);
    writeCaption(HelpTxt2.get(), "Scoring enough points to level up before time is up!", "font2", rule);
    writeCaption(HelpTxt3.get(), "Be fast and get the highest score!", "font2", rule);
    if (auto* hint = Hint.get()) {
        // The hint joins the page before it starts moving; a page without one just shows the text.
        addChild(hint, true);
        hint->start();
    }
}

void HelpPage::registerHandlers() {
    registerSharedHandlers();
    onRelease(BackButtom.get(), EventHandlerFunction::bind(this, &HelpPage::BackHandle));
    onRelease(PalyButtom.get(), EventHandlerFunction::bind(this, &FrontPage::PlayHandle));
}

void HelpPage::BackHandle() {
    goBackTo(GameConfig::MENU_INDEX);
}

} // namespace pages
