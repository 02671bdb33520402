// Random play on the game page: presses, drags and releases (on the board mostly, on the pause
// and sound buttons now and then), the move finder's rolls, focus lost and regained, the pause
// and sound keys, at random frame times, from a fresh level, its last seconds or a nearly full
// meter. Whatever state that leaves, once the pointer is up and the game runs the cells must be
// back on their grid and the board must take a press within the longest animation.
#include "core/display/DisplayObjectContainer.h"
#include "engine/Random.h"
#include "game/MainPage.h"
#include "game/gelenSatis.h"
#include "game/rules/Level.h"
#include "game/rules/MoveFinder.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Bot.h"
#include "tools/InProcessGame.h"
#include "windows/WindowsBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;

namespace {

constexpr long long Second = 60;
// The longest the board stands still while busy: the burst's half second before the fall, or
// the glide back from the farthest drag. A cascade goes on for longer, but never stands still.
constexpr long long LongestAnimation = Second;
// However long a cascade runs, the game is over before this.
constexpr long long LongestSettle = 120 * Second;
constexpr int ActionsPerSequence = 60;
constexpr int DefaultSequences = 150;
constexpr int LongestWait = 40;

// The board's cells stand 66 x 82 design pixels apart from the centre of the top-left one.
constexpr float BoardX = 42;
constexpr float BoardY = 170;
constexpr float CellWidth = 66;
constexpr float CellHeight = 82;
constexpr engine::Vec2 PlayButton{240, 395};
constexpr engine::Vec2 PauseButton{420, 40};
constexpr engine::Vec2 SoundButton{52, 752};

// ORBTANGLE_BOARD_SEQUENCES=N runs a longer soak.
int sequenceCount() {
    const char* asked = std::getenv("ORBTANGLE_BOARD_SEQUENCES");
    return asked ? std::atoi(asked) : DefaultSequences;
}

// A command without arguments; braces alone would make a list of it.
json bare(const char* cmd) {
    return json::object({{"cmd", cmd}});
}

json steps(long long frames) {
    return {{"cmd", "step"}, {"frames", frames}};
}

json pointer(const char* cmd, engine::Vec2 at) {
    return {{"cmd", cmd}, {"x", at.x}, {"y", at.y}};
}

engine::Vec2 cellCentre(int row, int col) {
    return {BoardX + CellWidth * static_cast<float>(col - 1),
            BoardY + CellHeight * static_cast<float>(row - 1)};
}

// Drive-mode commands, so that a failing sequence replays in `orbtangle --headless --drive`.
class RandomPlay {
  public:
    explicit RandomPlay(std::uint64_t seed) : random(seed) {}

    // The next thing a restless player does, seeing the game as it stands.
    std::vector<json> next(const game::MainPage* page) {
        switch (pickAct()) {
        case Act::Press:
            return {press()};
        case Act::Move:
            return {move()};
        case Act::Release:
            return {pointer("release", at)};
        case Act::Focus:
            return {{{"cmd", "focus"}, {"value", random.range(0, 2) == 0}}};
        case Act::Key:
            return {{{"cmd", "key"}, {"key", pick({"Escape", "P", "M"})}}};
        case Act::Roll:
            return roll(page, random.range(0, 3) != 0);
        case Act::Wait:
            break;
        }
        return {steps(random.range(0, LongestWait))};
    }

    // The move finder's roll, so that moves are accepted and cascades run; let go or held on.
    std::vector<json> roll(const game::MainPage* page, bool letGo) {
        const auto hint = page ? game::rules::getHint(page->getBlocks()) : std::nullopt;
        if (!hint) {
            return {};
        }
        const orbtangle::DragPlan plan = orbtangle::planDrag(*hint);
        at = plan.hold;
        std::vector<json> drag{pointer("press", plan.press),
                               steps(1),
                               pointer("move", (plan.press + plan.hold) * 0.5f),
                               steps(2),
                               pointer("move", plan.hold),
                               steps(orbtangle::dragHoldFrames(1.0 / 60))};
        if (letGo) {
            drag.push_back(pointer("release", at));
        }
        return drag;
    }

  private:
    enum class Act { Press, Move, Release, Focus, Key, Roll, Wait };

    // How often each comes, out of the sum of the weights.
    static constexpr std::pair<Act, int> Weights[] = {{Act::Press, 3}, {Act::Move, 4}, {Act::Release, 2},
                                                      {Act::Focus, 1}, {Act::Key, 1},  {Act::Roll, 1},
                                                      {Act::Wait, 5}};

    Act pickAct() {
        int total = 0;
        for (const auto& [act, weight] : Weights) {
            total += weight;
        }
        int draw = random.range(0, total);
        for (const auto& [act, weight] : Weights) {
            if (draw < weight) {
                return act;
            }
            draw -= weight;
        }
        return Act::Wait;
    }

    json press() {
        // The buttons now and then, where a press may come before the board's release.
        const int place = random.range(0, 4);
        if (place == 0) {
            at = PauseButton;
        } else if (place == 1) {
            at = SoundButton;
        } else {
            at = cellCentre(random.range(1, 8), random.range(1, 8));
            at = at + engine::Vec2{random.range(-30.0f, 30.0f), random.range(-38.0f, 38.0f)};
        }
        return pointer("press", at);
    }

    json move() {
        at = at + engine::Vec2{random.range(-120.0f, 120.0f), random.range(-120.0f, 120.0f)};
        return pointer("move", at);
    }

    const char* pick(std::initializer_list<const char*> names) {
        return *(names.begin() + random.range(0, static_cast<int>(names.size())));
    }

    engine::Random random;
    engine::Vec2 at = cellCentre(4, 4);
};

// Where a sequence starts, so that time-outs and passed levels fall among the random actions.
enum class Start { FreshLevel, LastSeconds, NearlyPassed };

// Sends the commands, keeping them for the replay.
void play(orbtangle::InProcessGame& game, std::vector<json>& sent, const std::vector<json>& commands) {
    for (const json& command : commands) {
        sent.push_back(command);
        game.send(command);
    }
}

bool nearlyPassed(const game::MainPage& page) {
    return page.point() > 0.85f * page.pointTarget;
}

// The move finder's rolls, each let go and settled, until the meter is nearly full.
void fillTheMeter(orbtangle::InProcessGame& game, RandomPlay& player, std::vector<json>& sent) {
    for (long long frame = 0; frame < LongestSettle; frame += Second) {
        const game::MainPage* page = game.page();
        if (!windows::WindowsBase::OpenWindows().empty() || nearlyPassed(*page)) {
            return;
        }
        const bool ready = !page->busy() && !page->gamepause;
        const std::vector<json> rolled = ready ? player.roll(page, true) : std::vector<json>{};
        play(game, sent, rolled.empty() ? std::vector<json>{steps(Second / 4)} : rolled);
    }
}

void approach(Start start, orbtangle::InProcessGame& game, RandomPlay& player, std::vector<json>& sent) {
    switch (start) {
    case Start::FreshLevel:
        break;
    case Start::LastSeconds:
        play(game, sent, {steps((game::rules::LevelSeconds - 3) * Second)});
        break;
    case Start::NearlyPassed:
        fillTheMeter(game, player, sent);
        break;
    }
}

// From the menu to the game page by a press on Play.
std::vector<json> toTheGamePage() {
    return {steps(Second), pointer("press", PlayButton), steps(1), pointer("release", PlayButton),
            steps(2 * Second)};
}

std::string replay(std::uint64_t seed, const std::vector<json>& commands) {
    std::ostringstream out;
    out << "replay with orbtangle --headless --drive --seed " << seed << ":\n";
    for (const json& command : commands) {
        out << command.dump() << '\n';
    }
    out << "then a release, the focus back, and Escape or Enter for each window until the game runs\n";
    return out.str();
}

// The key that moves on from where random play has left the game: the pause window's Escape
// resumes; Enter closes the leaderboard, plays on after a cleared level or a time out, and
// starts a game from the pages that random presses may have reached. None on the game page.
std::optional<std::string> keyOnTheWayToPlay(const json& now) {
    if (now["page"] != "MainPage" || now.contains("leaderboard")) {
        return "Enter";
    }
    if (now["windows"].empty()) {
        return std::nullopt;
    }
    return now["windows"].back() == "PausedWin" ? "Escape" : "Enter";
}

// What moves on a busy board: the cells, the wrap copies, the faces and the drag.
std::vector<float> boardPicture(const game::MainPage& page) {
    std::vector<float> picture;
    for (int no = 1; no <= game::rules::CellCount; ++no) {
        if (const game::gelenSatis* cell = page.cellOf(no)) {
            picture.insert(picture.end(),
                           {cell->x(), cell->y(), static_cast<float>(page.getBlocks().face(no))});
        }
    }
    for (const auto& copy : {page.contCol1, page.contCol2, page.contRow1, page.contRow2}) {
        if (copy) {
            picture.insert(picture.end(), {copy->x(), copy->y()});
        }
    }
    picture.push_back(page.moveInfo ? page.moveInfo->step : 0);
    return picture;
}

// Lets go, gives the window its focus back and answers whatever stands between it and play
// until the game runs and the board is settled. False when the running board stands still
// while busy for longer than the longest animation: nothing is left to end what it waits for.
bool settles(orbtangle::InProcessGame& game) {
    game.send(bare("release"));
    game.send({{"cmd", "focus"}, {"value", true}});
    // The release reaches the game in the next frame.
    game.step(1);
    std::vector<float> last;
    long long still = 0;
    for (long long frame = 0; frame < LongestSettle; ++frame) {
        const game::MainPage* page = game.page();
        if (!page || page->gamepause) {
            if (const auto key = keyOnTheWayToPlay(game.send(bare("state")))) {
                // One key at a time: pages slide and windows open and close in half a second.
                game.send({{"cmd", "key"}, {"key", *key}});
                game.step(Second);
                continue;
            }
        } else if (!page->busy()) {
            return true;
        } else {
            std::vector<float> picture = boardPicture(*page);
            still = picture == last ? still + 1 : 0;
            if (still > LongestAnimation) {
                return false;
            }
            last = std::move(picture);
        }
        game.step(1);
    }
    return false;
}

// Cells not at their home or not shown, and wrap copies left showing.
std::vector<std::string> offGrid(game::MainPage& page) {
    std::vector<std::string> faults;
    for (int no = 1; no <= game::rules::CellCount; ++no) {
        const game::gelenSatis* cell = page.cellOf(no);
        if (cell && (cell->x() != cell->pos.x || cell->y() != cell->pos.y || !cell->visible())) {
            std::ostringstream out;
            out << "cell " << no << " at (" << cell->x() << ", " << cell->y() << ") home (" << cell->pos.x
                << ", " << cell->pos.y << ")" << (cell->visible() ? "" : " hidden");
            faults.push_back(out.str());
        }
    }
    for (const auto& copy : {page.contCol1, page.contCol2, page.contRow1, page.contRow2}) {
        if (copy && copy->visible()) {
            faults.push_back(copy->sceneObject().name() + " showing at (" + std::to_string(copy->x()) + ", " +
                             std::to_string(copy->y()) + ")");
        }
    }
    return faults;
}

// A press on the middle cell and a drag to the right: the row follows.
bool takesADrag(orbtangle::InProcessGame& game) {
    const engine::Vec2 from = cellCentre(4, 4);
    game.send(pointer("press", from));
    game.step(1);
    for (int frame = 1; frame <= 10; ++frame) {
        game.send(pointer("move", from + engine::Vec2{8.0f * static_cast<float>(frame), 0}));
        game.step(1);
    }
    const bool follows = game.page()->moveInfo.has_value() && game.page()->contRow1->visible();
    game.send(bare("release"));
    game.step(1);
    return follows;
}

TEST(BoardRecovery, AfterAnyRandomPlayTheBoardIsOnItsGridAndTakesAPress) {
    const int sequences = sequenceCount();
    for (int run = 1; run <= sequences; ++run) {
        const auto seed = static_cast<std::uint64_t>(run);
        const testsupport::ScratchFolder folder("board-recovery");
        // Starts as a fresh process does, so that the printed commands replay the run in drive mode.
        orbtangle::InProcessGame game(folder, seed);
        std::vector<json> commands;
        play(game, commands, toTheGamePage());
        ASSERT_TRUE(game.page());

        RandomPlay player(seed);
        approach(static_cast<Start>(run % 3), game, player, commands);
        for (int action = 0; action < ActionsPerSequence; ++action) {
            play(game, commands, player.next(game.page()));
        }
        ASSERT_TRUE(settles(game)) << "the board stays busy\n" << replay(seed, commands);
        const std::vector<std::string> faults = offGrid(*game.page());
        ASSERT_TRUE(faults.empty()) << json(faults).dump() << '\n' << replay(seed, commands);
        ASSERT_TRUE(takesADrag(game)) << "a press is refused\n" << replay(seed, commands);
    }
}

} // namespace
