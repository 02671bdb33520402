/*
 * Finds the pressable controls of a page or window by name, and lists the names that an owner
 * answers to. Both public functions go through the same three sources in the same order: the table
 * of member fields, the button rows of a popup, and the leaderboard's watch buttons. Each source
 * tests the owner's class with a dynamic_cast, so a component of an unrelated class simply yields
 * an empty list. The pointers handed out are borrowed from the owner's own references.
 */
#include "host/ControlFields.h"

#include "core/display/SimpleButton.h"
#include "core/display/TweenButton.h"
#include "game/LevelChear.h"
#include "game/MainPage.h"
#include "game/PausedWin.h"
#include "game/TimeOutWin.h"
#include "host/LeaderboardOverlay.h"
#include "pages/FrontPage.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "windows/Popup.h"
#include "windows/PopupRows.h"

#include <functional>

namespace orbtangle {
namespace {

using Corvel::Core::Display::DisplayObject;

struct ControlField {
    std::string_view name;
    std::function<DisplayObject*(engine::Component&)> read;
};

template <class Owner, class Control>
ControlField field(std::string_view name, engine::Ref<Control> Owner::*member) {
    // The lambda hides the owner and control types, so fields of different classes fit in one
    // table. It gives null both for an owner of another class and for a field that is empty at the
    // moment.
    return {name, [member](engine::Component& c) -> DisplayObject* {
                auto* owner = dynamic_cast<Owner*>(&c);
                return owner ? (owner->*member).get() : nullptr;
            }};
}

const std::vector<ControlField>& fields() {
    // A name may appear twice with different owners: BackButtom is listed for HelpPage and for
    // HighPage, and the cast in the reader picks the entry that fits. Names are matched letter for
    // letter, so their spelling matters to callers.
    static const std::vector<ControlField> table{
        field("SoundBtn", &pages::FrontPage::SoundBtn),
        field("RankBtn", &pages::FrontPage::RankBtn),
        field("PlayButton", &pages::MenuPage::PlayButton),
        field("HelpButton", &pages::MenuPage::HelpButton),
        field("HighButton", &pages::MenuPage::HighButton),
        field("DailyButton", &pages::MenuPage::DailyButton),
        field("BackButtom", &pages::HelpPage::BackButtom),
        field("PalyButtom", &pages::HelpPage::PalyButtom),
        field("BackButtom", &pages::HighPage::BackButtom),
        field("PlayButton", &pages::HighPage::PlayButton),
        field("PausedButton", &game::MainPage::PausedButton),
        field("SoundButton", &game::MainPage::SoundButton),
        field("Resume", &game::PausedWin::Resume),
        field("Rank", &game::PausedWin::Rank),
        field("Menu", &game::PausedWin::Menu),
        field("Again", &game::TimeOutWin::Again),
        field("Back", &game::TimeOutWin::Back),
        field("Next", &game::LevelChear::Next),
        field("Rank", &game::LevelChear::Rank),
        field("Close", &LeaderboardOverlay::CloseButton),
        field("AllTimeTab", &LeaderboardOverlay::AllTimeTab),
        field("DailyTab", &LeaderboardOverlay::DailyTab),
        field("Name", &LeaderboardOverlay::NameBox),
    };
    return table;
}

std::vector<windows::PopupButtonRow*> popupButtonRows(engine::Component& owner) {
    std::vector<windows::PopupButtonRow*> rows;
    auto* popup = dynamic_cast<windows::Popup*>(&owner);
    // The null test sits in the loop condition, so an owner that is not a Popup gives no rows.
    for (std::size_t i = 0; popup && i < popup->ObjAry.size(); ++i) {
        auto* row = dynamic_cast<windows::PopupButtonRow*>(popup->ObjAry[i].get());
        // Rows without a ButtonBG are left out, so controlsNamed has an object to return for each
        // row it gets.
        if (row && row->ButtonBG) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The rows' watch buttons answer to one name.
constexpr std::string_view WatchName = "Watch";

std::vector<Corvel::Core::Display::SimpleButton*> watchButtons(engine::Component& owner) {
    auto* board = dynamic_cast<LeaderboardOverlay*>(&owner);
    return board ? board->watchButtons() : std::vector<Corvel::Core::Display::SimpleButton*>{};
}

} // namespace

std::vector<DisplayObject*> controlsNamed(engine::Component& owner, std::string_view name) {
    std::vector<DisplayObject*> found;
    for (const ControlField& f : fields()) {
        if (f.name == name) {
            if (DisplayObject* control = f.read(owner)) {
                found.push_back(control);
            }
        }
    }
    for (const windows::PopupButtonRow* row : popupButtonRows(owner)) {
        if (row->ButtonName == name) {
            found.push_back(row->ButtonBG.get());
        }
    }
    // One name can stand for several controls: with three watch buttons, this adds three pointers.
    if (name == WatchName) {
        const auto watchers = watchButtons(owner);
        found.insert(found.end(), watchers.begin(), watchers.end());
    }
    return found;
}

std::vector<std::string> controlNamesOf(engine::Component& owner) {
    std::vector<std::string> names;
    for (const ControlField& f : fields()) {
        if (f.read(owner)) {
            names.emplace_back(f.name);
        }
    }
    for (const windows::PopupButtonRow* row : popupButtonRows(owner)) {
        names.push_back(row->ButtonName);
    }
    // The shared name is listed once, however many watch buttons there are.
    if (!watchButtons(owner).empty()) {
        names.emplace_back(WatchName);
    }
    return names;
}

} // namespace orbtangle
