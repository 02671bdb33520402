/*
 * Shows the leaderboard over a page: an all-time board that falls back to the local list, and a
 * board of the day, with the player's name, streak and buttons for watching replays. open()
 * connects the sources, builds the fixed parts and runs one update, so the rows are there at once.
 * From then on onUpdate() compares what the sources hold with what is drawn and rebuilds only what
 * differs. It also carries a replay download on to the point where the game page takes over. The
 * sources are kept by pointer and must outlive the overlay.
 */
#include "host/LeaderboardOverlay.h"

#include "core/display/Stage.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/MainPage.h"
#include "host/OverlayArt.h"
#include "host/PlayerName.h"
#include "host/WatchedReplay.h"
#include "pages/PageInterface.h"
#include "scene/Art.h"
#include "scene/Controls.h"
#include "sound/SoundManage.h"

#include <string>

using data::GameConfig;
using data::GameData;

namespace orbtangle {
namespace {

using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using Corvel::Core::Fonts::ImageText;

// The overlay stands here, and the positions below are offsets from it with y growing downwards:
// the title at -210 lands at 400 - 210 = 190.
constexpr engine::Vec2 ScreenCentre{240, 400};
constexpr engine::Vec2 PanelScale{1.25f, 2.0f};
constexpr float TitleY = -210;
constexpr float NoticeY = -186;
constexpr float TabsY = -160;
constexpr float TabX = 64;
constexpr float TabScale = 0.6f;
constexpr float FirstRowY = -124;
// Row i stands at -124 + 20 * i. An eleventh row is at 76, or 84 with the gap below, which just
// clears the streak line at 100; a twelfth would run into it.
constexpr float RowPitch = 20;
// The player's own row below the top rows stands apart from them.
constexpr float OwnRowGap = 8;
constexpr float StreakY = 100;
constexpr float RankX = -120;
constexpr float NameX = -105;
constexpr float ScoreX = 112;
constexpr float WatchX = 136;
constexpr float WatchScale = 0.3f;
constexpr engine::Vec2 NameAt{0, 160};
constexpr engine::Vec2 CloseAt{0, 236};
const engine::Color Dim{0.02f, 0.01f, 0.08f, 0.62f};
const engine::Color Warning{1.0f, 0.55f, 0.45f, 1};
// A replay answer holds at most the largest replay in hex.
const engine::HttpOptions ReplayLimits{
    .connectTimeoutSeconds = 3.0, .totalTimeoutSeconds = 8.0, .maxBodyBytes = 64u * 1024u};

std::string shownName(const LeaderboardEntry& entry) {
    const std::string name = drawableName(entry.name);
    // The player's own row gets the mark unless its name is already the local list's label for the
    // player. The test uses the stored name, not the drawable form of it.
    return entry.you && entry.name != LocalLeaderboard::PlayerName ? name + LeaderboardOverlay::YouMark
                                                                   : name;
}

// Only 1 takes the singular: "1 day", "5 days".
std::string streakWords(long long days) {
    return "Your streak: " + std::to_string(days) + (days == 1 ? " day" : " days");
}

} // namespace

LeaderboardOverlay& LeaderboardOverlay::open(PageInterface& page, const Sources& sources) {
    auto& overlay = page.world().create("LeaderboardOverlay").addComponent<LeaderboardOverlay>();
    // The sources have to be set before the first onUpdate(), which reads through these pointers
    // without testing them.
    overlay.ranking = &sources.ranking;
    overlay.daily = &sources.daily;
    overlay.local = &sources.local;
    // Starts from the present count, so only uploads acknowledged from now on cause another
    // refresh. Earlier ones are covered by the refresh at the end of this method.
    overlay.uploadsSeen = GameData::getInstance().acknowledgedUploads;
    overlay.SetFlashPostion(ScreenCentre.x, ScreenCentre.y);
    page.addChild(&overlay, true);
    overlay.build();
    // Over a game, or the one that just ended, the player learns whether it counts; watching
    // would leave that game, so replays are watched from the other pages.
    overlay.overGame = dynamic_cast<game::MainPage*>(&page) != nullptr;
    // Needs build() to have run, since the notice is drawn into a holder made there. overGame in
    // turn must be set before the onUpdate() below, because showRow() reads it to decide on the
    // watch buttons.
    if (overlay.overGame && !GameData::getInstance().gameRanked) {
        overlay.showNotice(NotRanked);
    }
    sources.ranking.refresh();
    // Draws whatever the sources already have, so the panel does not wait for the next update or
    // for the server.
    overlay.onUpdate();
    return overlay;
}

void LeaderboardOverlay::build() {
    engine::World& w = world();
    engine::SceneObject& root = sceneObject();

    engine::SceneObject& backdrop = w.create("Backdrop", &root);
    // Ten times the 480 by 800 screen in each direction, so the dimming reaches the edges of a
    // window with other proportions. The collider below has the same shape at a hundredth of these
    // numbers; change the two together.
    overlay::fill(backdrop, {4800, 8000}, Dim, overlay::BackdropOrder);
    // Presses anywhere on the screen stop here, not on the page below.
    backdrop.addComponent<engine::BoxCollider2D>().size = engine::Vec2{48, 80};

    engine::SceneObject& panel = scene::makeSprite(w, "Panel", "popup_panel", &root);
    panel.setLocalScale({PanelScale.x, PanelScale.y, 1});
    overlay::raise(panel, overlay::PanelOrder);

    overlay::caption(overlay::holderIn(*this, "Title", {0, TitleY}), Title,
                     {.font = "font1", .colour = overlay::Gold});
    // These holders stay while their contents are thrown away and redrawn, so one part can change
    // without touching the others.
    noticeHolder = &overlay::holderIn(*this, "Notice", {0, NoticeY});
    tabHolder = &overlay::holderIn(*this, "Tabs", {0, TabsY});
    rowHolder = &overlay::holderIn(*this, "Rows", {});
    streakHolder = &overlay::holderIn(*this, "Streak", {0, StreakY});
    buildTabs();

    auto& name = scene::placed<NameField>(w, "Name", &root, NameAt);
    addChild(&name, true);
    name.build();
    NameBox = &name;

    auto& closer = scene::button<SimpleButton>(w, "Close", "btn_close", &root, CloseAt);
    overlay::raise(closer.sceneObject(), overlay::ContentOrder);
    closer.addEventListener(MouseEvent::MOUSE_UP,
                            EventHandlerFunction::bind(this, &LeaderboardOverlay::close));
    CloseButton = &closer;
}

// The board shown has the bright face, the other one the plain face it is pressed on.
void LeaderboardOverlay::buildTabs() {
    DisplayObjectContainer* holder = tabHolder.get();
    if (!holder) {
        return;
    }
    // Both tabs are rebuilt from nothing, since a change of board swaps the faces and caption
    // colours of both.
    holder->removeAllChild(true);
    const auto tab = [&](const char* name, const char* text, Board board, float x) -> SimpleButton& {
        const bool shown = board == shownBoard;
        auto& pressed = scene::button<SimpleButton>(world(), name, shown ? "btn_wide" : "btn_wide_alt",
                                                    &holder->sceneObject(), {x, 0});
        // In the holder's display list, so that the next build of the tabs takes it away.
        holder->addChild(&pressed, true);
        pressed.setScale(TabScale);
        overlay::raise(pressed.sceneObject(), overlay::ContentOrder);
        // The handler runs long after this call has returned, so the board is captured by value.
        pressed.addEventListener(MouseEvent::MOUSE_UP, EventHandlerFunction::keyed(
                                                           this, name, [this, board] { showBoard(board); }));
        overlay::caption(overlay::holderIn(*holder, std::string(name) + "Caption", {x, -2}), text,
                         {.colour = shown ? overlay::Gold : engine::Color{1, 1, 1, 1}});
        return pressed;
    };
    // Set again on each build, because the buttons they pointed to before have just been removed.
    AllTimeTab = &tab("AllTimeTab", AllTimeCaption, Board::AllTime, -TabX);
    DailyTab = &tab("DailyTab", DailyCaption, Board::Daily, TabX);
}

void LeaderboardOverlay::showBoard(Board board) {
    // Pressing the tab of the board already shown does nothing: no sound, no request, no rebuild.
    if (board == shownBoard || deleted()) {
        return;
    }
    if (Corvel::Core::Display::Stage* stageNow = stage()) {
        if (auto* effects = stageNow->Sound.get()) {
            effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
        }
    }
    // Has to change first, since shownSource() and buildTabs() both go by it.
    shownBoard = board;
    shownSource().refresh();
    buildTabs();
    // Makes the next onUpdate() draw the rows even if the two boards hold equal entries.
    shownOnce = false;
}

LeaderboardSource& LeaderboardOverlay::shownSource() const {
    return shownBoard == Board::Daily ? *daily : *ranking;
}

// Null unless the name is being edited at this moment, so a caller needs only one test.
NameField* LeaderboardOverlay::editedName() const {
    NameField* field = NameBox.get();
    return field && field->editing() ? field : nullptr;
}

std::vector<SimpleButton*> LeaderboardOverlay::watchButtons() const {
    std::vector<SimpleButton*> buttons;
    // Buttons that have gone in the meantime read as null and are left out.
    for (const auto& watcher : watchers) {
        if (SimpleButton* button = watcher.get()) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

// The server's ranking with the player's newest best in it, or the local list; the day's board
// has no local list.
std::vector<LeaderboardEntry> LeaderboardOverlay::wanted() const {
    if (shownBoard == Board::Daily) {
        // No answer yet and an empty board look alike here: both give an empty list, which
        // showRows() draws as the "no scores" text.
        return daily->entries().value_or(std::vector<LeaderboardEntry>{});
    }
    // The local list stands in only while the server's ranking has no value. A ranking that
    // arrived empty counts as an answer and is shown empty.
    return ranking->entries().value_or(local->entries().value_or(std::vector<LeaderboardEntry>{}));
}

void LeaderboardOverlay::onUpdate() {
    DisplayObjectContainer::onUpdate();
    if (deleted()) {
        return;
    }
    // A score the server has just stored belongs in its ranking now.
    if (const int uploads = GameData::getInstance().acknowledgedUploads; uploads != uploadsSeen) {
        // Remembered before refreshing, so a change is handled once: a jump from 3 to 5 gives one
        // refresh. Only the board in view is asked; the other is refreshed when showBoard() turns
        // to it.
        uploadsSeen = uploads;
        shownSource().refresh();
    }
    const std::vector<LeaderboardEntry> entries = wanted();
    // Rebuilding only on a difference keeps the buttons alive between updates. shownOnce covers
    // the first draw of an empty board, where the new list equals the initial empty one and the
    // text would never appear.
    if (!shownOnce || entries != shownRows) {
        showRows(entries);
    }
    showStreak();
    // Kept last because a finished download closes the overlay from in here.
    awaitReplay();
}

void LeaderboardOverlay::showRows(const std::vector<LeaderboardEntry>& entries) {
    // Recorded before the holder is tested, so a missing holder does not bring the same attempt
    // back on every update.
    shownOnce = true;
    shownRows = entries;
    // These refer to buttons of the old rows, which are removed below.
    watchers.clear();
    DisplayObjectContainer* holder = rowHolder.get();
    if (!holder) {
        return;
    }
    holder->removeAllChild(true);
    if (entries.empty()) {
        overlay::caption(overlay::holderIn(*holder, "Empty", {0, FirstRowY}), NoScores, {});
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With i counted from 0, the first row past ShownRows is pushed down by 8, and so are any
        // after it.
        const float gap = i >= ShownRows ? OwnRowGap : 0;
        showRow(entries[i], FirstRowY + RowPitch * static_cast<float>(i) + gap);
    }
}

void LeaderboardOverlay::showRow(const LeaderboardEntry& entry, float y) {
    // Dereferenced without a test: showRows(), the caller, has already made sure of the holder.
    DisplayObjectContainer& holder = *rowHolder.get();
    const engine::Color colour = entry.you ? overlay::Gold : engine::Color{1, 1, 1, 1};
    overlay::caption(overlay::holderIn(holder, "Rank", {RankX, y}), std::to_string(entry.rank) + ".",
                     {.align = ImageText::alignRight, .colour = colour});
    overlay::caption(overlay::holderIn(holder, "Name", {NameX, y}), shownName(entry),
                     {.align = ImageText::alignLeft, .colour = colour});
    overlay::caption(overlay::holderIn(holder, "Score", {ScoreX, y}), std::to_string(entry.score),
                     {.align = ImageText::alignRight, .colour = colour});
    // A row without a replay has nothing to watch, and over a game watching would leave that game.
    if (entry.replay.empty() || overGame) {
        return;
    }
    auto& watcher =
        scene::button<SimpleButton>(world(), "Watch", "btn_play", &holder.sceneObject(), {WatchX, y});
    holder.addChild(&watcher, true);
    watcher.setScale(WatchScale);
    overlay::raise(watcher.sceneObject(), overlay::ContentOrder);
    // The id is copied into the handler because entry belongs to the caller's list. It is also
    // part of the key, which keeps the handlers of different replays apart.
    watcher.addEventListener(
        MouseEvent::MOUSE_UP,
        EventHandlerFunction::keyed(this, "watch " + entry.replay, [this, id = entry.replay] { watch(id); }));
    watchers.emplace_back(&watcher);
}

void LeaderboardOverlay::showNotice(const std::string& text) {
    noticeText = text;
    if (DisplayObjectContainer* holder = noticeHolder.get()) {
        // The old notice goes first, so two texts never lie on top of each other.
        holder->removeAllChild(true);
        overlay::caption(*holder, text, {.colour = Warning});
    }
}

void LeaderboardOverlay::showStreak() {
    const auto days = shownBoard == Board::Daily ? daily->streak() : std::nullopt;
    // An unknown streak, a streak of 0 and the all-time board all give an empty text. Turning from
    // the daily board to the other one therefore clears the line, while an unchanged text ends the
    // call below without redrawing.
    const std::string text = days && *days > 0 ? streakWords(*days) : std::string();
    if (text == streakText) {
        return;
    }
    streakText = text;
    if (DisplayObjectContainer* holder = streakHolder.get()) {
        holder->removeAllChild(true);
        if (!text.empty()) {
            overlay::caption(*holder, text, {.colour = overlay::Gold});
        }
    }
}

void LeaderboardOverlay::watch(const std::string& replayId) {
    // One download at a time: presses on any watch button are ignored until awaitReplay() has
    // dealt with the pending one.
    if (replayRequest) {
        return;
    }
    // Asked of the board in view, the one the pressed row came from. An empty address means there
    // is nothing to fetch, and the player is told so.
    const std::string url = shownSource().replayAddress(replayId);
    if (url.empty()) {
        showNotice(NoReplay);
        return;
    }
    replayRequest = std::make_shared<engine::HttpRequest>(engine::HttpRequest::get(url, ReplayLimits));
}

void LeaderboardOverlay::awaitReplay() {
    if (!replayRequest) {
        return;
    }
    replayRequest->poll();
    if (!replayRequest->isDone()) {
        return;
    }
    // Empties the member before the outcome is known, so success and failure both leave watch()
    // free for another press. The local keeps the request alive while its answer is read.
    const auto request = std::exchange(replayRequest, nullptr);
    std::string why = request->error();
    // The answer is decoded only if the transfer reported no error. Decoding can put its own
    // reason into why, so the log line below serves both kinds of failure.
    auto watched = why.empty() ? watchedGameOfAnswer(request->text(), &why) : std::nullopt;
    if (!watched) {
        engine::Log::write("replay not watched: " + why);
        showNotice(NoReplay);
        return;
    }
    // Put in place before the page change below, so it is already there when the game page comes
    // up.
    GameData::getInstance().nextGame = std::move(*watched);
    // Fetched before close(), since a disposed overlay can no longer be relied on to know its
    // stage.
    Corvel::Core::Display::Stage* stageNow = stage();
    close();
    if (stageNow) {
        stageNow->GoToPage(GameConfig::MAIN_INDEX);
    }
}

void LeaderboardOverlay::close() {
    // A second call, such as another press while the overlay is going, ends here without a second
    // sound or Dispose(). A finished replay download closes through this method too, and so makes
    // the same click.
    if (deleted()) {
        return;
    }
    Corvel::Core::Display::Stage* stageNow = stage();
    if (auto* effects = stageNow ? stageNow->Sound.get() : nullptr) {
        effects->PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }
    Dispose();
}

} // namespace orbtangle
