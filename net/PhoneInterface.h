#pragma once
#include "core/display/DisplayObject.h"
#include "data/PhoneBridge.h"
#include "engine/io/Http.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The bridge to the host application and the game-server client. The platform classes
// (AndroidInterface, IphoneInterface) answer the host operations; here they do nothing.
//
// The server is reached over four exchanges, each one HTTP POST of a form: to a plain http base
// address with the exchange's port appended, or to a one-origin address (ServerAddress) as it
// is, the server telling them apart by their fields. The replies are applied to the game data
// member by member.
class PhoneInterface : public Corvel::Core::Display::DisplayObject, public data::PhoneBridge {
  public:
    // Dispatched when a configuration reply has been handled, with an EventData of (1, "success")
    // or (the reply's "error_type", "error").
    static constexpr std::string_view Event_UpdateComplete = "Event_UpdateComplete";

    static constexpr int ProgressPort = 7538;
    static constexpr int ConfigPort = 7539;
    static constexpr int StatisticsPort = 7540;

    // --- the host (nothing on this class) ---------------------------------------------------
    virtual void init() {}
    void ShowMoreGame() override {}
    void ShowLeaderBoard() override {}
    virtual void SubmitScoreAuto() {}
    void SubmitScoreAuto(int /*leaderId*/) override {}
    virtual void SubmitInfiniteScoreAuto() {}
    virtual void SubmitHighScore() {}
    void TostMessage(const std::string& /*msg*/) override {}
    virtual void ShowFeedBack() {}
    virtual void ShowFaceBook() {}
    virtual void ShowTwitter() {}
    virtual void ShowShare() {}
    void ShowInterstitial() override {}
    void HideAd() override {}
    void ShowAd() override {}
    virtual void SaveScoreData(const std::string& /*data*/) {}
    virtual void SaveStarData(const std::string& /*data*/) {}
    virtual void LeaderBoardScoreCallback(const std::string& /*score*/) {}
    void ShowWindows(const std::string& /*title*/, const std::string& /*content*/) override {}
    void GetNetWorkState() override {}
    virtual void OpenRatePage() {}
    void OpenStoreApp(const std::string& /*appId*/) override {}

    // --- the game server --------------------------------------------------------------------
    // The progress request (register the device, restore the best score and level records).
    void RequestGameData() override;
    // The seed exchange; one request of each kind at a time. An answer from the server also
    // sends the ranked games that wait.
    void RequestSeed(bool daily) override;
    // The ranked exchange: the game is kept until the server has answered for it, so a game
    // that could not be sent goes again after the next answer of the server.
    void SubmitRankedGame(const data::FinishedGame& game) override;
    // The configuration request; ends with Event_UpdateComplete for "success" and "error" replies.
    void UpdateOnlineConfig();
    // The progress upload: best score, gems and both level record strings.
    void SaveLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata) override;
    // Reports that a promoted app was opened (adtype: Constant::WinsTuiType or FlowTuiType).
    // Never rate-limited.
    void SubmitTuiStatistics(const std::string& package, int adtype);
    void SubmitStatistics(const std::string& package, int adtype);

    // Applies one member of a reply to the game data; `JsonStr` is the raw reply. False when the
    // reply breaks its expectations at this member (absent, or of another type), which ends the
    // handling of that reply.
    bool SaveKeyValue(std::string_view key, std::string_view JsonStr, const nlohmann::json& data);

    // Exchanges sent whose reply has not been handled yet.
    int pendingExchanges() const { return inFlight; }

    // The rate limiter shared by the progress request, the upload and the configuration request.
    bool enableConnectService();
    // `hostStr` without one trailing "/", then ":" and `part`.
    static std::string adaptationHost(std::string_view hostStr, std::string_view part);

    // Connect and total timeouts and the largest reply, for every exchange.
    static engine::HttpOptions transferLimits();
    static void setTransferLimits(const engine::HttpOptions& limits);
    // The protocol's ports are fixed; a local server (the host's --server-port, or a test on
    // free ports) serves them elsewhere, so each protocol port is mapped to the one actually
    // served. An empty function restores the protocol's ports.
    static void mapPorts(std::function<int(int)> portMap);
    // The limits and the port map as a fresh process has them.
    static void reset();

  protected:
    // The guard both platforms put before a leaderboard submission: board `leaderId`'s best,
    // marked as submitted and waiting for upload, when it is above what was submitted before;
    // nothing for an unknown board, no best yet or a best already submitted.
    static std::optional<int> markNewBest(int leaderId);

  private:
    using ReplyHandler = std::function<void(PhoneInterface&, const engine::HttpRequest&)>;

    void GET();
    void GET_UPDATE();
    void PostLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata);

    void onProgressReply(const engine::HttpRequest& reply);
    void onUploadReply(const engine::HttpRequest& reply);
    void onConfigReply(const engine::HttpRequest& reply);
    void onStatisticsReply(const engine::HttpRequest& /*reply*/) {}
    void onSeedReply(const engine::HttpRequest& reply, bool daily);
    void onRankedReply(const engine::HttpRequest& reply, const std::string& token);
    // The oldest waiting ranked game goes out, unless one is on its way.
    void sendWaitingGames();
    void applyConfigState(const std::string& state, std::string_view raw, const nlohmann::json& data);
    bool applyInOrder(std::initializer_list<std::string_view> keys, std::string_view raw,
                      const nlohmann::json& data);
    void dispatchUpdateComplete(int code, const std::string& outcome);

    // Posts `form` to the server at `port`; `onReply` runs with the finished transfer.
    void post(int port, const engine::HttpForm& form, ReplyHandler onReply);
    static std::string endpoint(int port);

    int lastConnectTime = -1;
    int inFlight = 0;
    // Indexed by `daily`.
    bool seedAsked[2] = {false, false};
    bool rankedInFlight = false;
};

} // namespace net
