// Every control of every page, window and the leaderboard, pressed by the pointer where it is
// drawn, does what it is there for. A tap by name would prove nothing about what the press
// reaches: the table is checked against the controls each screen really holds.
#include "core/display/DisplayObject.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/MainPage.h"
#include "game/rules/Replay.h"
#include "host/ControlFields.h"
#include "host/DesignSpace.h"
#include "host/GameStateReader.h"
#include "host/LeaderboardOverlay.h"
#include "host/tests/RankedServer.h"
#include "pages/PageInterface.h"
#include "tests/support/ScratchFolder.h"
#include "tools/InProcessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>

using nlohmann::json;

namespace {

// Waits are counted in game frames, not real time: half a second is 30 steps.
constexpr long long Second = 60;

// The rectangle the control's pictures cover, in design pixels.
struct DrawnArea {
    // Starts inside out, so the first point added sets all four sides and left > right means that
    // nothing was added. The upper bounds start at lowest(), as min() of a float is the smallest
    // positive value.
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    bool empty() const { return left > right; }
    engine::Vec2 centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Takes corners in any order, so a sprite mirrored by a negative scale or a flipped y axis
    // still gives a proper rectangle.
    void add(engine::Vec2 design) {
        left = std::min(left, design.x);
        right = std::max(right, design.x);
        top = std::min(top, design.y);
        bottom = std::max(bottom, design.y);
    }
};

// Grows the area by the object's own sprite and those of its descendants. An inactive object ends
// the walk, and nothing beneath it counts as drawn.
void addPictures(const engine::World& world, const engine::SceneObject& object, DrawnArea& area) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (const auto* sprite = object.getComponent<engine::SpriteRenderer>()) {
        const engine::Vec3 at = object.worldPosition();
        const engine::Vec3 scale = object.lossyScale();
        const engine::Vec2 size{sprite->drawnSize().x * scale.x, sprite->drawnSize().y * scale.y};
        // A sprite without size shows nothing, but its position would still stretch the area and
        // move the centre.
        if (size.x != 0 && size.y != 0) {
            // The pivot is a fraction of the size: a sprite 100 wide at x 200 with pivot 0.5
            // begins at 150. Two opposite corners are enough because rotation is not taken into
            // account.
            const float left = at.x - sprite->pivot.x * size.x;
            const float bottom = at.y - sprite->pivot.y * size.y;
            area.add(orbtangle::worldToDesign(world, {left, bottom}));
            area.add(orbtangle::worldToDesign(world, {left + size.x, bottom + size.y}));
        }
    }
    for (const auto& child : object.children()) {
        addPictures(world, *child, area);
    }
}

// The boards of the server: one replay kept, of the top row.
std::map<std::string, std::string> servedBoards() {
    // A replay with no moves that ends at tick 24. Its 42 comes back as the seed that
    // watchesTheReplay expects, and the id r1 in the ranking row is the one the replay answer
    // carries.
    game::rules::Replay replay{42, {}};
    game::rules::ReplayEvent end;
    end.kind = game::rules::ReplayEvent::Kind::End;
    end.tick = 24;
    replay.events.push_back(end);
    return {
        {"/leaderboard", R"({"entries":[{"rank":1,"name":"Ada","score":900,"you":false,"replay":"r1"}]})"},
        {"/replay", R"({"id":"r1","name":"Ada","score":900,"level":1,"day":null,"replay":")" +
                        game::rules::hexOf(game::rules::encodeReplay(replay)) + R"("})"}};
}

// The game in this process, seen and pressed as a player sees and presses it.
class Player {
  public:
    // `served`: the game talks to a game server that keeps replays of its ranked games.
    explicit Player(const std::filesystem::path& folder, bool served = false)
        : game(folder, 7,
               served ? orbtangle::HostSettings{.server = server.address(), .files = {}, .serverPort = {}}
                      : orbtangle::HostSettings{}),
          reader(game.world()) {}

    json state() { return game.send({{"cmd", "state"}}); }
    void step(long long frames) { game.step(frames); }
    orbtangle::InProcessGame& inProcess() { return game; }
    const orbtangle::GameStateReader& screen() const { return reader; }

    // The class of what takes presses now: the leaderboard, the top window or the page.
    std::string place() const {
        // Empty when nothing takes presses, so waitFor() can compare it with a wanted name at any
        // time.
        const engine::Component* top = reader.topPlace();
        return top ? orbtangle::GameStateReader::className(*top) : std::string();
    }
    std::vector<std::string> controls() const {
        engine::Component* top = reader.topPlace();
        return top ? orbtangle::controlNamesOf(*top) : std::vector<std::string>{};
    }

    // Frames until `place` takes presses with no page sliding, then time for a window to
    // finish opening, so its buttons stand where they will be pressed.
    bool waitFor(const std::string& wanted, long long frames = 10 * Second) {
        // Looks every 5 frames, so the default of 600 frames gives 120 looks. The half second
        // after a match is spent on top of that, and the place is not looked at again afterwards.
        for (long long spent = 0; spent < frames; spent += 5) {
            if (!reader.pageChanging() && place() == wanted) {
                step(Second / 2);
                return true;
            }
            step(5);
        }
        return false;
    }

    // The centre of what the control draws, in design pixels.
    engine::Vec2 drawnCentre(const std::string& control) {
        // Measures what is drawn, independently of the collider: a collider that has drifted from
        // its picture then shows up in pickOf(). When several controls share the name, the first
        // one is measured.
        engine::Component* top = reader.topPlace();
        const auto found = top ? orbtangle::controlsNamed(*top, control)
                               : std::vector<Corvel::Core::Display::DisplayObject*>{};
        DrawnArea area;
        if (!found.empty()) {
            addPictures(game.world(), found.front()->sceneObject(), area);
        }
        // Reports the failure but does not stop the test; the caller gets the zero point and goes
        // on.
        EXPECT_FALSE(area.empty()) << control << " is not drawn on " << place();
        return area.empty() ? engine::Vec2{} : area.centre();
    }

    // The control's own collider, and the one a press at its drawn centre reaches.
    std::pair<const engine::BoxCollider2D*, const engine::BoxCollider2D*> pickOf(const std::string& control) {
        engine::World& world = game.world();
        // Takes the way of a real pointer: the drawn centre in design pixels, then the screen,
        // then the world through the main camera, where the pick finds the collider. Anything
        // lying over the control is found in its place.
        const engine::Vec2 screen = orbtangle::designToScreen(world, drawnCentre(control));
        const engine::Camera* camera = world.mainCamera();
        const auto* reached =
            camera ? world.pick(camera->screenToWorld({screen.x, screen.y, 0}).xy()) : nullptr;
        return {reader.controlCollider(control), reached};
    }

    // A press and a release at the centre of what the control draws, once the press is known
    // to reach the control itself.
    void press(const std::string& control) {
        const auto [own, reached] = pickOf(control);
        // Checked before the comparison, because a missing control and a press that reaches
        // nothing are both null and would count as equal. A failed ASSERT leaves only press(); the
        // calling helper carries on.
        ASSERT_NE(own, nullptr) << control << " is not on " << place();
        ASSERT_EQ(reached, own) << "a press on " << control << " reaches "
                                << (reached ? reached->sceneObject().name() : std::string("nothing"));
        const engine::Vec2 at = drawnCentre(control);
        game.send({{"cmd", "press"}, {"x", at.x}, {"y", at.y}});
        // A frame between the two lets the game see the press before the release.
        step(1);
        game.send({{"cmd", "release"}});
        step(1);
    }

  private:
    // Members are built in this order: the server first, as its address goes into the game's
    // settings, and the reader last, as it reads the game's world. They are destroyed in reverse,
    // so the game is gone before the server it talks to. The server is started for each Player,
    // even one whose game is not given its address.
    orbtangle::testing::RankedServer server{servedBoards()};
    orbtangle::InProcessGame game;
    orbtangle::GameStateReader reader;
};

// --- the screens -------------------------------------------------------------------------------

using Reach = std::function<void(Player&)>;

// Every other way to a screen begins here, as a new game opens on the menu.
void menu(Player& p) {
    ASSERT_TRUE(p.waitFor("MenuPage"));
}

// Builds a longer way out of a shorter one: go there, press the control, wait for the place. It
// captures by value because the returned function outlives the arguments.
Reach through(Reach before, std::string control, std::string place) {
    return [=](Player& p) {
        before(p);
        p.press(control);
        ASSERT_TRUE(p.waitFor(place)) << "after " << control << ": " << p.place();
    };
}

// Each of these holds a copy of the way before it, so the order matters: board has to be defined
// before paused. Running paused goes from MenuPage by PlayButton to MainPage, then by PausedButton
// to PausedWin.
const Reach help = through(menu, "HelpButton", "HelpPage");
const Reach high = through(menu, "HighButton", "HighPage");
const Reach board = through(menu, "PlayButton", "MainPage");
const Reach paused = through(board, "PausedButton", "PausedWin");

void timedOut(Player& p) {
    board(p);
    // 5700 frames without a move, which has to outlast the level's clock for the window to come
    // up.
    p.step(95 * Second);
    ASSERT_TRUE(p.waitFor("TimeOutWin"));
}

void cleared(Player& p) {
    board(p);
    // A target already met: the next game tick passes the level.
    game::MainPage& page = *p.inProcess().page();
    page.arrangeLevel(1, page.pointTarget + 1, page.timebonus());
    ASSERT_TRUE(p.waitFor("LevelChear"));
}

void thanksNote(Player& p) {
    menu(p);
    // Opened by a direct call on the page, not by a press, so only the closing of the note is
    // tested by pointer.
    p.screen().currentPage()->ShowThanksPop();
    ASSERT_TRUE(p.waitFor("Popup"));
}

// The overlay can be opened from several screens, so the caller names both the way there and the
// button to press.
Reach ranking(Reach from, std::string control) {
    return through(std::move(from), std::move(control), "LeaderboardOverlay");
}

// The server's ranking with its rows in, on a player that talks to the server.
void servedRanking(Player& p) {
    // The overlay opens before the server has answered, so reaching it is not enough: Watch is
    // there only once a row with a replay is in.
    ranking(menu, "RankBtn")(p);
    const auto watchable = [&] {
        const auto controls = p.controls();
        return std::find(controls.begin(), controls.end(), "Watch") != controls.end();
    };
    // The reply comes in real time while frames run as fast as they can, hence the sleep: up to
    // 500 rounds of 2 ms allow at least a second. Running out is not reported here; the press on
    // Watch then fails.
    for (int i = 0; i < 500 && !watchable(); ++i) {
        p.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// --- what each control is for ------------------------------------------------------------------

using Effect = std::function<void(Player&, const json& before)>;

// Only for presses that lead to another place. waitFor() looks before it steps, so an effect that
// stays on the same screen needs a check of its own.
Effect opens(std::string place) {
    return [=](Player& p, const json&) { EXPECT_TRUE(p.waitFor(place)) << "shows " << p.place(); };
}

void switchesSound(Player& p, const json& before) {
    // Compares with the state before the press, so it holds whether the sound began on or off.
    p.step(2);
    EXPECT_NE(p.state()["sound"], before["sound"]);
}

void resumes(Player& p, const json& before) {
    ASSERT_TRUE(p.waitFor("MainPage"));
    // Read after the window has gone, so the fall over the next three seconds shows the clock
    // running again and not just time lost before the pause. The unchanged level tells resuming
    // from moving on to the next one.
    const double time = p.state()["game"]["gameTimeNum"].get<double>();
    p.step(3 * Second);
    EXPECT_FALSE(p.state()["game"]["gamepause"].get<bool>());
    EXPECT_LT(p.state()["game"]["gameTimeNum"].get<double>(), time);
    EXPECT_EQ(p.state()["game"]["level"], before["game"]["level"]);
}

void startsAfresh(Player& p, const json&) {
    ASSERT_TRUE(p.waitFor("MainPage"));
    // Level and score are checked as fixed values, not against the state before: a time out has to
    // lead back to the very beginning.
    EXPECT_EQ(p.state()["game"]["level"], 1);
    EXPECT_EQ(p.state()["game"]["score"], 0);
    EXPECT_FALSE(p.state()["game"]["gamepause"].get<bool>());
}

void startsNextLevel(Player& p, const json& before) {
    ASSERT_TRUE(p.waitFor("MainPage"));
    // Relative to the level that was cleared: the way here clears level 1, so 2 is expected.
    EXPECT_EQ(p.state()["game"]["level"], before["game"]["level"].get<int>() + 1);
    EXPECT_FALSE(p.state()["game"]["gamepause"].get<bool>());
}

// The leaderboard goes, and every control beneath takes presses again.
Effect closesOnto(std::string beneath) {
    return [=](Player& p, const json&) {
        ASSERT_TRUE(p.waitFor(beneath)) << "shows " << p.place();
        EXPECT_FALSE(p.state().contains("leaderboard"));
        // Only picks and presses nothing, so all controls can be checked on one screen. An overlay
        // that has gone from view but still catches presses would be reached instead of the
        // control and fail here.
        for (const std::string& control : p.controls()) {
            const auto [own, reached] = p.pickOf(control);
            EXPECT_EQ(reached, own) << control;
        }
    };
}

// The box takes typing, and Enter keeps the name.
void takesAName(Player& p, const json&) {
    // The press has to put the box in editing before text is sent. Enter then ends the editing,
    // and a frame passes before the state is read again.
    p.step(1);
    ASSERT_EQ(p.state()["nameBox"]["editing"], true);
    EXPECT_EQ(p.inProcess().send({{"cmd", "text"}, {"text", "Ann"}})["ok"], true);
    p.inProcess().send({{"cmd", "key"}, {"key", "Enter"}});
    p.step(1);
    const json box = p.state()["nameBox"];
    EXPECT_EQ(box["editing"], false);
    EXPECT_EQ(box["text"], "Ann");
    // The stored preference is checked as well as the box, since a name that is only shown would
    // be lost with the game.
    EXPECT_EQ(p.inProcess().send({{"cmd", "prefs"}})["prefs"]["PlayerName"], "Ann");
}

// Without a game server the Daily button says so and the menu stays.
void saysOffline(Player& p, const json&) {
    // The notice is there after one second and has to be gone after three more, when the button
    // reads Daily again.
    p.step(Second);
    const json state = p.state();
    EXPECT_EQ(state["page"], "MenuPage");
    EXPECT_EQ(state["daily"], "Offline");
    EXPECT_FALSE(state.contains("nextGame"));
    p.step(3 * Second);
    EXPECT_EQ(p.state()["daily"], "Daily");
}

Effect showsBoard(std::string shown) {
    return [=](Player& p, const json&) {
        // Two frames are enough, as only the chosen board is checked and not whether its rows are
        // in.
        p.step(2);
        EXPECT_EQ(p.state()["leaderboardBoard"], shown);
    };
}

// The replay of the row is fetched and the game page opens to play it back.
void watchesTheReplay(Player& p, const json&) {
    // Twice the usual wait, 1200 frames, because the replay has to be fetched before the page can
    // open.
    ASSERT_TRUE(p.waitFor("MainPage", 20 * Second)) << "shows " << p.place();
    const json state = p.state();
    EXPECT_FALSE(state.contains("leaderboard"));
    EXPECT_FALSE(state.contains("nextGame"));
    EXPECT_EQ(state["game"]["watching"], true);
    // The seed put into the replay by servedBoards(), given as text in the state. It proves that
    // the game came from the server's replay and not from a fresh start.
    EXPECT_EQ(state["game"]["seed"], "42");
}

// One row of the table: how to get to the place, which control to press there and what has to
// follow. The same place and control may come more than once with different ways, as Close does
// for the three screens beneath it.
struct PointerCase {
    std::string place;
    std::string control;
    Reach reach;
    Effect effect;
};

// GoogleTest finds this by the type's namespace and uses it to name the case in its messages;
// without it the value would be printed as raw bytes.
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.place << "." << c.control;
}

const std::vector<PointerCase>& pointerCases() {
    // Built at the first call and shared by both tests. It copies help, high, board and paused, so
    // it must not be called before those are initialised.
    static const std::vector<PointerCase> cases{
        {"MenuPage", "PlayButton", menu, opens("MainPage")},
        {"MenuPage", "HelpButton", menu, opens("HelpPage")},
        {"MenuPage", "HighButton", menu, opens("HighPage")},
        {"MenuPage", "DailyButton", menu, saysOffline},
        {"MenuPage", "SoundBtn", menu, switchesSound},
        {"MenuPage", "RankBtn", menu, opens("LeaderboardOverlay")},
        {"HelpPage", "BackButtom", help, opens("MenuPage")},
        {"HelpPage", "PalyButtom", help, opens("MainPage")},
        {"HelpPage", "SoundBtn", help, switchesSound},
        {"HelpPage", "RankBtn", help, opens("LeaderboardOverlay")},
        {"HighPage", "BackButtom", high, opens("MenuPage")},
        {"HighPage", "PlayButton", high, opens("MainPage")},
        {"HighPage", "SoundBtn", high, switchesSound},
        {"HighPage", "RankBtn", high, opens("LeaderboardOverlay")},
        {"MainPage", "PausedButton", board, opens("PausedWin")},
        {"MainPage", "SoundButton", board, switchesSound},
        {"PausedWin", "Resume", paused, resumes},
        {"PausedWin", "Rank", paused, opens("LeaderboardOverlay")},
        {"PausedWin", "Menu", paused, opens("MenuPage")},
        {"TimeOutWin", "Again", timedOut, startsAfresh},
        {"TimeOutWin", "Back", timedOut, opens("MenuPage")},
        {"LevelChear", "Next", cleared, startsNextLevel},
        {"LevelChear", "Rank", cleared, opens("LeaderboardOverlay")},
        {"Popup", "close", thanksNote, opens("MenuPage")},
        {"LeaderboardOverlay", "Name", ranking(menu, "RankBtn"), takesAName},
        {"LeaderboardOverlay", "Close", ranking(menu, "RankBtn"), closesOnto("MenuPage")},
        {"LeaderboardOverlay", "Close", ranking(paused, "Rank"), closesOnto("PausedWin")},
        {"LeaderboardOverlay", "Close", ranking(cleared, "Rank"), closesOnto("LevelChear")},
        {"LeaderboardOverlay", "DailyTab", ranking(menu, "RankBtn"), showsBoard("daily")},
        {"LeaderboardOverlay", "AllTimeTab",
         through(ranking(menu, "RankBtn"), "DailyTab", "LeaderboardOverlay"), showsBoard("allTime")},
        {"LeaderboardOverlay", "Watch", servedRanking, watchesTheReplay},
    };
    return cases;
}

class ControlPointerTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(ControlPointerTest, APressWhereTheControlIsDrawnDoesWhatItIsFor) {
    const PointerCase& c = GetParam();
    const testsupport::ScratchFolder folder("pointer-" + c.place + "-" + c.control);
    // Only the Watch case plays against a server. DailyButton relies on having none, as its effect
    // expects Offline.
    Player player(folder, c.control == "Watch");
    c.reach(player);
    // A failed ASSERT inside a way ends only that helper, so this is what stops the test when the
    // screen was not reached.
    ASSERT_EQ(player.place(), c.place);
    // Taken after the way there and before the press, so a difference seen by the effect comes
    // from the press.
    const json before = player.state();
    player.press(c.control);
    c.effect(player, before);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, ControlPointerTest, ::testing::ValuesIn(pointerCases()),
                         [](const auto& param) {
                             // Test names have to be unique and hold only letters, digits and
                             // underscores. The index keeps the three Close cases of the overlay
                             // apart.
                             return param.param.place + "_" + param.param.control + "_" +
                                    std::to_string(param.index);
                         });

// A control added to a screen without a case above fails here.
TEST(ControlPointerTable, HoldsEveryControlOfEveryScreen) {
    // A set, since the three Close cases are one entry here: what counts is that a control has a
    // case, not how many.
    std::set<std::pair<std::string, std::string>> tabled;
    for (const PointerCase& c : pointerCases()) {
        tabled.emplace(c.place, c.control);
    }
    // The ranking is listed twice because its controls depend on the server: Watch needs a served
    // row with a replay.
    const std::vector<std::pair<const char*, Reach>> screens{
        {"menu", menu},
        {"help", help},
        {"high", high},
        {"board", board},
        {"paused", paused},
        {"timedOut", timedOut},
        {"cleared", cleared},
        {"thanks", thanksNote},
        {"ranking", ranking(menu, "RankBtn")},
        {"servedRanking", servedRanking},
    };
    // Checks one direction, that each control found has a case. The other is covered by the cases
    // themselves, as pressing a control that the screen lacks fails.
    for (const auto& [name, reach] : screens) {
        const testsupport::ScratchFolder folder(std::string("pointer-table-") + name);
        Player player(folder, std::string(name) == "servedRanking");
        reach(player);
        const std::vector<std::string> controls = player.controls();
        // A screen that lists no controls would pass the loop below without checking anything.
        EXPECT_FALSE(controls.empty()) << name;
        for (const std::string& control : controls) {
            // Uses the place actually reached, not the name in the list, so a way that ends on a
            // wrong screen is looked up as that screen.
            EXPECT_TRUE(tabled.contains({player.place(), control})) << player.place() << "." << control;
        }
    }
}

} // namespace
