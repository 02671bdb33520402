#pragma once
#include "engine/Recent.h"
#include "engine/core/Host.h"
#include "engine/core/Object.h"
#include "engine/io/Http.h"
#include "host/AdvertPlaceholders.h"
#include "host/DesktopSettings.h"
#include "host/LeaderboardOverlay.h"
#include "host/LeaderboardSource.h"
#include "host/NetworkProbe.h"
#include "host/ServerRanking.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orbtangle {

// One call of the game to the host, as it came.
struct HostCall {
    std::string action;
    std::string argument;
    bool operator==(const HostCall&) const = default;
};

// What differs between a window and a headless run: the window shows dialogs and opens the
// browser, a headless run only writes them to the log.
class HostPresenter {
  public:
    virtual ~HostPresenter() = default;
    virtual void showDialog(const std::string& title, const std::string& text) = 0;
    virtual void openWebPage(const std::string& url) = 0;
    // Whether the game server answers; a browser, which opens no sockets, asks otherwise.
    virtual std::future<bool> reachServer(ServerEndpoint endpoint, std::chrono::milliseconds limit) {
        return probeServer(std::move(endpoint), limit);
    }
};

class LoggingPresenter : public HostPresenter {
  public:
    void showDialog(const std::string& title, const std::string& text) override;
    void openWebPage(const std::string& url) override;
};

// The desktop's answers to the game's host calls ("onEvent" with an action and one argument).
// Every call is recorded and logged; the answers reach the game as host messages to the
// bridge's object, "AndroidManager", as a phone's host would send them.
class DesktopActivity : public engine::HostActivity, public engine::Object {
  public:
    struct Config {
        bool adverts = true;
        // Where a settings file keeps the leaderboard's scores; empty keeps them in memory.
        std::filesystem::path settingsFile;
        // The game server to check for "GetNetWork"; asked at the time of the call because the
        // game may have been given a new address since.
        std::function<ServerEndpoint()> server;
        std::chrono::milliseconds probeLimit{1500};
        // A ranking that does not come within these gives way to the local list.
        engine::HttpOptions rankingLimits{
            .connectTimeoutSeconds = 1.5, .totalTimeoutSeconds = 3.0, .maxBodyBytes = 256u * 1024u};
    };

    DesktopActivity(engine::World& world, HostPresenter& presenter, Config config);

    void invoke(const std::string& method, const std::string& action, const std::string& argument) override;

    // The latest KeptCalls calls since the last take; a window run never takes them.
    static constexpr std::size_t KeptCalls = 1000;
    std::vector<HostCall> takeCalls();
    // Calls since the last take that were let go to stay within KeptCalls.
    std::size_t droppedCalls() const { return calls.dropped(); }
    const AdvertPlaceholders& adverts() const { return advertPlaces; }
    const std::vector<int>& leaderboard() const { return settings.scores; }
    // The leaderboard overlay while it is open.
    LeaderboardOverlay* leaderboardOverlay() const { return overlay.get(); }

    // An action's name as the log and the dispatch see it: the NUL that ends "SubmitScoreAuto" is dropped.
    static std::string_view plainAction(std::string_view action);

  private:
    using Answer = void (DesktopActivity::*)(const std::string& argument);
    static const std::map<std::string_view, Answer>& answers();

    void toast(const std::string& text);
    void dialog(const std::string& titleAndText);
    void showBanner(const std::string&);
    void hideBanner(const std::string&);
    void interstitial(const std::string&);
    void showLeaderboard(const std::string&);
    void openPage(const std::string& argument);
    void reportNetwork(const std::string&);
    void submitScore(const std::string& score);
    void answer(const std::string& method, const std::string& arg);

    engine::World& world;
    HostPresenter& presenter;
    Config config;
    DesktopSettings settings;
    AdvertPlaceholders advertPlaces;
    // The overlay's sources, asked in this order.
    ServerLeaderboard serverRanking;
    ServerLeaderboard dailyRanking;
    LocalLeaderboard localScores{settings.scores};
    engine::Ref<LeaderboardOverlay> overlay;
    engine::Recent<HostCall> calls{KeptCalls};
    // The action being answered, for openPage.
    std::string currentAction;
};

} // namespace orbtangle
