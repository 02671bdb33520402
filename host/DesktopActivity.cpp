/*
 * Answers the calls that the game makes to its host. A call enters through invoke, which logs it,
 * records it, and looks its action up in a table of member functions; the chosen function shows
 * something through the current page, the advert places or the presenter, or posts a message back
 * to the game through answer. The action being handled is kept in currentAction, because several
 * actions share openPage. Scores live in the settings, and are written to disk only when a
 * settings file is configured.
 */
#include "host/DesktopActivity.h"

#include "core/display/Stage.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/core/World.h"
#include "host/ServerRanking.h"
#include "host/WebPages.h"
#include "pages/PageEffectsManager.h"
#include "pages/PageInterface.h"
#include "platform/AndroidInterface.h"

#include <charconv>
#include <memory>
#include <optional>

using platform::AndroidInterface;

namespace orbtangle {
namespace {

// Makes a NUL visible in the log as a backslash and a zero.
std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Accepts only a whole positive number that fits an int: "120" gives 120, while "0", "-5", "12x",
// an empty text and an overflowing number give nothing. The check on end is what refuses trailing
// characters.
std::optional<int> scoreOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0 ? std::optional(value)
                                                                                 : std::nullopt;
}

// Null while there is no stage, no page manager or no current page, so callers must test the
// result.
PageInterface* currentPage() {
    auto* stage = Corvel::Core::Display::Stage::current();
    const pages::PageEffectsManager* manager = stage ? pages::PageEffectsManager::of(*stage) : nullptr;
    return manager ? manager->CurGameView() : nullptr;
}

// The game's own tip banner, in the font of its captions.
constexpr const char* ToastFont = "font2";
// In design pixels: 240 is the middle of the 480 wide stage, and 745 is 55 above its bottom edge
// at 800.
constexpr engine::Vec2 ToastAt{240, 745};

} // namespace

void LoggingPresenter::showDialog(const std::string& title, const std::string& text) {
    engine::Log::trace("dialog: " + title + ": " + text);
}

void LoggingPresenter::openWebPage(const std::string& url) {
    engine::Log::trace("web page: " + url);
}

// Members are initialised in the order of their declaration, so settings must read the config
// member: settingsOfRun has already been moved from. The lambda for serverRanking captures only
// this, because localScores is constructed later; it must not be called during construction. The
// day for dailyRanking is likewise worked out at each call, not fixed at start-up.
DesktopActivity::DesktopActivity(engine::World& w, HostPresenter& shows, Config settingsOfRun)
    : world(w), presenter(shows), config(std::move(settingsOfRun)),
      settings(config.settingsFile.empty() ? DesktopSettings{} : DesktopSettings::load(config.settingsFile)),
      advertPlaces(w, config.adverts),
      serverRanking(config.server, config.rankingLimits, [this] { return localScores.best(); }),
      dailyRanking(config.server, config.rankingLimits, {},
                   [] { return utcDay(std::chrono::system_clock::now()); }) {}

// Without a NUL, find gives npos and the whole action is returned. The result is a view into the
// argument and must not outlive it.
std::string_view DesktopActivity::plainAction(std::string_view action) {
    return action.substr(0, action.find('\0'));
}

const std::map<std::string_view, DesktopActivity::Answer>& DesktopActivity::answers() {
    static const std::map<std::string_view, Answer> table{
        {"TostMessage", &DesktopActivity::toast},
        {"ShowWindows", &DesktopActivity::dialog},
        {"ShowAds", &DesktopActivity::showBanner},
        {"HideAds", &DesktopActivity::hideBanner},
        {"Interstitial", &DesktopActivity::interstitial},
        {"ShowLeaderBoard", &DesktopActivity::showLeaderboard},
        {"MoreGame", &DesktopActivity::openPage},
        {"OpenGooglePlay", &DesktopActivity::openPage},
        {"FeedBack", &DesktopActivity::openPage},
        {"FaceBook", &DesktopActivity::openPage},
        {"GetNetWork", &DesktopActivity::reportNetwork},
        {"SubmitScoreAuto", &DesktopActivity::submitScore},
    };
    return table;
}

void DesktopActivity::invoke(const std::string& method, const std::string& action,
                             const std::string& argument) {
    engine::Log::trace("host call " + method + "(" + printable(action) + ", " + printable(argument) + ")");
    // Other methods leave a line in the log but are not recorded, so takeCalls does not return
    // them.
    if (method != "onEvent") {
        return;
    }
    calls.push({action, argument});
    // Set before the lookup, since openPage reads it to tell its four actions apart. An action
    // missing from the table stays recorded and gets no answer.
    currentAction = plainAction(action);
    if (auto it = answers().find(currentAction); it != answers().end()) {
        (this->*(it->second))(argument);
    }
}

std::vector<HostCall> DesktopActivity::takeCalls() {
    return calls.take();
}

void DesktopActivity::answer(const std::string& method, const std::string& arg) {
    world.postHostMessage(std::string(AndroidInterface::ManagerName), method, arg);
}

// Toasts stand at the bottom centre, where the game page shows its own banners.
void DesktopActivity::toast(const std::string& text) {
    // Without a page the text is dropped. The position is set after ShowTip, on the container the
    // page holds by then.
    if (PageInterface* page = currentPage()) {
        page->ShowTip(ToastFont, text);
        if (auto* holder = page->TipContainer.get()) {
            holder->SetFlashPostion(ToastAt.x, ToastAt.y);
        }
    }
}

void DesktopActivity::dialog(const std::string& titleAndText) {
    // Splits at the first bar only: "A|B|C" gives the title "A" and the text "B|C". Without a bar,
    // the whole string is the title and the text is empty.
    const auto bar = titleAndText.find('|');
    presenter.showDialog(titleAndText.substr(0, bar),
                         bar == std::string::npos ? "" : titleAndText.substr(bar + 1));
}

void DesktopActivity::showBanner(const std::string&) {
    advertPlaces.showBanner();
}

void DesktopActivity::hideBanner(const std::string&) {
    advertPlaces.hideBanner();
}

void DesktopActivity::interstitial(const std::string&) {
    advertPlaces.showInterstitial();
}

// In the game's own art over the current page, from the game server's ranking once it answers,
// the scores this host has been given until then; the frames go on while it is open.
void DesktopActivity::showLeaderboard(const std::string&) {
    PageInterface* page = currentPage();
    // A request made while an overlay is open is ignored, so a second one is not stacked on it.
    if (!page || overlay) {
        return;
    }
    overlay = &LeaderboardOverlay::open(*page, {serverRanking, dailyRanking, localScores});
}

void DesktopActivity::openPage(const std::string& argument) {
    // An action and argument that yield no address open nothing.
    if (auto url = webPageFor(currentAction, argument)) {
        presenter.openWebPage(*url);
    }
}

// Answers as a phone does when it knows whether the game server can be reached: "1" or "0".
void DesktopActivity::reportNetwork(const std::string&) {
    const ServerEndpoint endpoint = config.server ? config.server() : ServerEndpoint{};
    // Without a server to ask, the answer goes out at once and no probe is started.
    if (endpoint.host.empty()) {
        answer("CallBackNetState", "0");
        return;
    }
    // A future cannot be copied, so it is shared to let the routine's lambda be copied.
    auto reply = std::make_shared<std::future<bool>>(presenter.reachServer(endpoint, config.probeLimit));
    world.startRoutine(*this, [this, reply] {
        // A zero wait only polls, so the frame is not held up. The presenter must return a future
        // that runs by itself: a deferred one would never become ready here.
        if (reply->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        // get may be called only once on this future, so the routine reports itself finished right
        // after it.
        answer("CallBackNetState", reply->get() ? "1" : "0");
        return true;
    });
}

// A leaderboard service keeps the score and tells the game the best it holds.
void DesktopActivity::submitScore(const std::string& score) {
    const auto value = scoreOf(score);
    // An unusable score is dropped without an answer to the game.
    if (!value) {
        return;
    }
    if (settings.recordScore(*value) && !config.settingsFile.empty()) {
        // The window size in the file is the window's business: keep what is there.
        DesktopSettings onDisk = DesktopSettings::load(config.settingsFile);
        // Only the scores are replaced in the freshly loaded copy.
        onDisk.scores = settings.scores;
        onDisk.save(config.settingsFile);
    }
    // Sent even when the score did not make the list: 50 submitted against a best of 900 answers
    // "900".
    answer("LeaderBoardScoreCallback", std::to_string(settings.bestScore()));
}

} // namespace orbtangle
