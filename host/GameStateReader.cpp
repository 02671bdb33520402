/*
 * Finds its way through the running game from the current stage to its page manager, the page in
 * view, and the windows and leaderboard standing over that page. The lookups build on each other:
 * currentPage() is the root, topWindow() and leaderboard() search from it, and topPlace() and
 * controlCollider() put those results in order. Nothing is cached, so an answer holds only for the
 * moment of the call, and the pointers handed out belong to the scene. With no stage or page yet,
 * the lookups give null or empty answers. state() gathers it all into one JSON reply.
 */
#include "host/GameStateReader.h"

#include "core/display/Stage.h"
#include "data/GameData.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/MainPage.h"
#include "host/ControlFields.h"
#include "host/DesignSpace.h"
#include "host/LeaderboardOverlay.h"
#include "pages/MenuPage.h"
#include "pages/PageEffectsManager.h"
#include "pages/PageInterface.h"
#include "sound/SoundBase.h"
#include "windows/WindowsBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

using data::GameData;
using sound::SoundBase;

namespace orbtangle {
namespace {

// Null is an ordinary answer here, given while no stage exists, and the callers below test for it.
pages::PageEffectsManager* pageManager() {
    auto* stage = Corvel::Core::Display::Stage::current();
    return stage ? pages::PageEffectsManager::of(*stage) : nullptr;
}

// The walk starts at the object itself, so an object counts as within itself. It climbs parent by
// parent and ends at the root.
bool within(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* o = &object; o; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// Depth first, the object's own collider before its children's. An inactive or dying object cuts
// off its whole subtree, while a collider that is merely missing or disabled does not: the
// children are still tried.
const engine::BoxCollider2D* liveCollider(const engine::SceneObject& object) {
    if (!object.activeInHierarchy() || object.isDestroying()) {
        return nullptr;
    }
    if (auto* own = object.getComponent<engine::BoxCollider2D>(); own && own->enabled()) {
        return own;
    }
    for (const auto& child : object.children()) {
        if (const auto* found = liveCollider(*child)) {
            return found;
        }
    }
    return nullptr;
}

// The first of the owner's controls of that name that takes a press.
const engine::BoxCollider2D* namedControl(engine::Component& owner, std::string_view name) {
    // Several controls can share a name. One with no live collider is passed over for the next, so
    // a hidden namesake does not mask the visible one.
    for (const Corvel::Core::Display::DisplayObject* control : controlsNamed(owner, name)) {
        if (const auto* collider = liveCollider(control->sceneObject())) {
            return collider;
        }
    }
    return nullptr;
}

nlohmann::json leaderboardRows(const LeaderboardOverlay& board) {
    nlohmann::json rows = nlohmann::json::array();
    for (const LeaderboardEntry& row : board.rows()) {
        nlohmann::json shown{{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"you", row.you}};
        // The key is left out when there is no replay, so its presence tells a reader that the row
        // can be watched.
        if (!row.replay.empty()) {
            shown["replay"] = row.replay;
        }
        rows.push_back(std::move(shown));
    }
    return rows;
}

nlohmann::json nextGameState(const data::NextGame& next) {
    // Picked by the enum's numeric value, so the array must keep GameKind's order and gain an
    // entry with each new kind; a value past the end would read outside it.
    constexpr const char* Kinds[] = {"free", "daily", "watch"};
    nlohmann::json state{{"kind", Kinds[static_cast<int>(next.kind)]}, {"ranked", next.token.has_value()}};
    // A token's seed outranks the plain one. With neither, the reply has no "seed" key at all.
    if (const auto seed = next.token ? std::optional(next.token->seed) : next.seed) {
        // Sent as text because many JSON readers hold numbers as doubles, exact only up to 2^53:
        // 9007199254740993 would come back as 9007199254740992. state() does the same with the
        // game's seed.
        state["seed"] = std::to_string(*seed);
    }
    if (next.kind == data::GameKind::Watch) {
        state["player"] = next.player;
        state["replayBytes"] = next.replay.size();
    }
    return state;
}

// The music manager's loop is sounding and not muted.
bool musicAudible() {
    const auto* stage = Corvel::Core::Display::Stage::current();
    // The cast gives null for an empty slot as well as for a music object of another type, and
    // both read as not audible.
    const auto* music = stage ? dynamic_cast<const SoundBase*>(stage->Music.get()) : nullptr;
    return music && music->audible();
}

} // namespace

PageInterface* GameStateReader::currentPage() const {
    pages::PageEffectsManager* manager = pageManager();
    return manager ? manager->CurGameView() : nullptr;
}

std::string GameStateReader::pageName() const {
    const PageInterface* page = currentPage();
    return page ? page->PageName : std::string();
}

bool GameStateReader::pageChanging() const {
    const pages::PageEffectsManager* manager = pageManager();
    return manager && manager->sliding();
}

std::vector<windows::WindowsBase*> GameStateReader::openWindows() const {
    auto open = windows::WindowsBase::OpenWindows();
    // Deleted windows can still be in the list. Removing them keeps the order of the rest, which
    // topWindow() relies on when it searches from the back.
    std::erase_if(open, [](const windows::WindowsBase* w) { return w->deleted(); });
    return open;
}

std::vector<std::string> GameStateReader::windowNames() const {
    std::vector<std::string> names;
    for (const windows::WindowsBase* w : openWindows()) {
        names.push_back(className(*w));
    }
    return names;
}

game::MainPage* GameStateReader::gamePage() const {
    // A dynamic_cast of null is null, so "no page yet" and "some other page" look the same to the
    // caller.
    return dynamic_cast<game::MainPage*>(currentPage());
}

// Everything is copied into the snapshot, so it stays usable after the page has gone. Away from
// the game page there is no snapshot, rather than one full of zeros.
std::optional<GameSnapshot> GameStateReader::game() const {
    const game::MainPage* page = gamePage();
    if (!page) {
        return std::nullopt;
    }
    GameSnapshot s;
    s.level = page->level();
    s.score = page->score();
    s.highScores = page->highScores();
    s.point = page->point();
    s.pointTarget = page->pointTarget;
    s.gameTimeNum = page->gameTimeNum;
    s.timebonus = page->timebonus();
    s.gamepause = page->gamepause;
    s.movable = page->movable();
    s.board = page->getBlocks().faces;
    s.busy = page->busy();
    s.seed = page->rulesGame().seed();
    s.watching = page->watching();
    s.watchSpeed = page->watchSpeed();
    return s;
}

windows::WindowsBase* GameStateReader::topWindow() const {
    PageInterface* page = currentPage();
    if (!page) {
        return nullptr;
    }
    const auto open = openWindows();
    // The list runs oldest first, so the first hit from the back is the newest window. Windows
    // that stand on another page are skipped: of A, B and C, with C elsewhere, the answer is B.
    const auto top = std::find_if(open.rbegin(), open.rend(), [&](const windows::WindowsBase* w) {
        return within(w->sceneObject(), page->sceneObject());
    });
    return top == open.rend() ? nullptr : *top;
}

LeaderboardOverlay* GameStateReader::leaderboard() const {
    PageInterface* page = currentPage();
    if (!page) {
        return nullptr;
    }
    // Only the page's direct children are looked at, which is where LeaderboardOverlay::open()
    // puts the overlay. One that is already being destroyed does not count as open.
    for (const auto& child : page->sceneObject().children()) {
        if (auto* overlay = child->getComponent<LeaderboardOverlay>(); overlay && !child->isDestroying()) {
            return overlay;
        }
    }
    return nullptr;
}

// Null only when there is no current page, since the first two lookups need a page as well.
engine::Component* GameStateReader::topPlace() const {
    if (LeaderboardOverlay* overlay = leaderboard()) {
        return overlay;
    }
    if (windows::WindowsBase* top = topWindow()) {
        return top;
    }
    return currentPage();
}

const engine::BoxCollider2D* GameStateReader::controlCollider(std::string_view name) const {
    PageInterface* page = currentPage();
    if (!page) {
        return nullptr;
    }
    // The first two entries are null when no leaderboard or window is open, hence the test in the
    // loop. Unlike topPlace(), which stops at the first place that exists, a name missing from one
    // place is looked for in the next.
    const std::array<engine::Component*, 3> places{leaderboard(), topWindow(), page};
    for (engine::Component* place : places) {
        if (const engine::BoxCollider2D* collider = place ? namedControl(*place, name) : nullptr) {
            return collider;
        }
    }
    return nullptr;
}

std::optional<engine::Vec2> GameStateReader::controlCentre(std::string_view name) const {
    const engine::BoxCollider2D* collider = controlCollider(name);
    // The collider's bounds are in world units and are converted through the world this reader was
    // given. No live collider means no centre.
    return collider ? std::optional(worldToDesign(world, collider->worldBounds().center())) : std::nullopt;
}

std::string GameStateReader::className(const engine::Component& component) {
    // typeid on a reference to a polymorphic object names its dynamic type, so a window held as
    // WindowsBase still reports its own class.
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free and not
    // with delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // Cuts after the last "::", so "a::b::Tip" becomes "Tip": the separator is found at 4 and the
    // name starts at 6. If demangling failed, the raw name goes through the same cut.
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// The first keys are in every reply. "game", "nextGame", "daily" and the leaderboard's keys appear
// only while there is something to report, so a reader must test for them.
nlohmann::json GameStateReader::state() const {
    nlohmann::json reply{{"page", pageName()},
                         {"windows", windowNames()},
                         {"sound", GameData::getInstance().sound},
                         {"music", musicAudible()}};
    if (const auto s = game()) {
        reply["game"] = {{"level", s->level},
                         {"score", s->score},
                         {"highScores", s->highScores},
                         {"point", s->point},
                         {"pointTarget", s->pointTarget},
                         {"gameTimeNum", s->gameTimeNum},
                         {"timebonus", s->timebonus},
                         {"gamepause", s->gamepause},
                         {"movable", s->movable},
                         {"board", s->board},
                         {"busy", s->busy},
                         {"seed", std::to_string(s->seed)},
                         {"watching", s->watching},
                         {"watchSpeed", s->watchSpeed}};
    }
    // These are reported on every page, since they concern the coming game as well as the current
    // one. For seedAhead only its presence is told, not its value.
    const GameData& data = GameData::getInstance();
    reply["gameRanked"] = data.gameRanked;
    reply["seedAhead"] = data.seedAhead.has_value();
    if (data.nextGame) {
        reply["nextGame"] = nextGameState(*data.nextGame);
    }
    if (const auto* menu = dynamic_cast<const pages::MenuPage*>(currentPage())) {
        reply["daily"] = menu->dailyCaption();
    }
    if (const LeaderboardOverlay* board = leaderboard()) {
        reply["leaderboard"] = leaderboardRows(*board);
        reply["leaderboardBoard"] = board->board() == LeaderboardOverlay::Board::Daily ? "daily" : "allTime";
        reply["leaderboardNotice"] = board->notice();
        reply["leaderboardStreak"] = board->streakLine();
        // The name box is tracked apart from the overlay and can be null, in which case its key is
        // left out.
        if (const NameField* name = board->NameBox.get()) {
            reply["nameBox"] = {
                {"editing", name->editing()}, {"text", name->text()}, {"message", name->message()}};
        }
    }
    return reply;
}

} // namespace orbtangle
