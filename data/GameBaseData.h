#pragma once
#include "data/PhoneBridge.h"
#include "data/RankedGames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The game's global state: configuration, the saved progress loaded from the preference store,
// best scores and level records, when progress goes to the game server, and the requests that are
// forwarded to the platform bridge. GameData adds this game's configuration.
class GameBaseData {
  public:
    // The build's debug switch (CMake option ORBTANGLE_DEBUG_GAME): traces, a fixed device id,
    // host calls traced instead of made, NetAvailable starting at 1, gems for trying things out.
#ifdef ORBTANGLE_DEBUG_GAME
    static constexpr bool DebugBuild = true;
#else
    static constexpr bool DebugBuild = false;
#endif
    // Tests turn it either way; a process reset puts the build's value back.
    static inline bool IsDebug = DebugBuild;

    GameBaseData();
    virtual ~GameBaseData() = default;
    GameBaseData(const GameBaseData&) = delete;
    GameBaseData& operator=(const GameBaseData&) = delete;

    // The platform bridge, created by the stage at start-up; null before that and once its scene
    // object is gone.
    PhoneBridge* GameInterface() const {
        return bridgeAlive ? bridge : nullptr;
    }
    template <class Bridge>
    requires std::derived_from<Bridge, engine::Object> && std::derived_from<Bridge, PhoneBridge>
    void setGameInterface(Bridge* value) {
        bridgeAlive = engine::Ref<engine::Object>(value);
        bridge = value;
    }

    bool music = true;
    // Not saved: every run starts with sound on.
    bool sound = true;
    bool needUpdateOnline = true;
    bool LogSign = true;
    // Set by the stage on its first start-up pass: the bridge and the saved data are set up once.
    bool Init = false;
    int logTime = 0;
    int activate_bool = 0;
    int SaveTims = 0;
    int levelMode_Index = 0;
    int scoreMode_Index = 1;
    int LeaderNum = 1;
    // Per board, LeaderNum entries (one when there is none).
    std::vector<int> HIGHSCORE;
    std::vector<int> SubmitHighScore;
    std::vector<bool> CanSubmitToServer;
    std::vector<std::string> leaderboardID;
    std::vector<int> HighscoreType;
    // Per level, level 1 first.
    std::vector<int> levelStarAry;
    std::vector<int> levelScoreAry;
    std::vector<int> HintArr;
    std::string LeaderBoardType = "Tern";
    std::string ServerHost;
    std::string TxtServiceHost;
    std::string ImageServiceHost;
    std::string ConfigFilePath = "GameConfig/Larkhollow/";
    std::string ImagesFilePath = "GameImages/Larkhollow/";
    std::string UmengId;
    std::string RateAppId;
    std::string flowtujian_icon;
    std::string flowtui_appleId;
    std::string flowAppInfo;
    std::string config_json_name;
    std::string IAd_Unit;
    std::string IAd_InterId;
    std::string Phone_Name;
    std::string UserEmails;
    std::string Phone_UUID;
    // Screen size in pixels, e.g. "1080x1920".
    std::string PhoneRatio;
    std::string tujian_icon;
    std::string tujian_appId;
    bool ShowMainAd = false;
    bool AdaptionMain = false;
    bool check_sign = true;
    bool updateData = false;
    bool needloadWeb_Config = false;
    float GameVersion = 1.01f;
    int ScreenWidth = 0;
    int ScreeHeight = 0;
    int ScreenMode = 0;
    int ScreenAlign = 1;
    // Chance in tenths that an interstitial request is honoured on iOS.
    int InterAd_rate = 5;
    // 1 while the network was last seen working.
    int NetAvailable = IsDebug ? 1 : 0;
    int Rated = 0;
    int local_config_version = 0;
    int web_config_version = 1;
    int earn_gem = 0;
    int updateVersion = 0;
    int InAdShow = 0;
    int IAd_Show = 1;
    int showhelp = 0;
    int update_time_cha = 1;
    int update_time = 0;
    int appId = 0;
    int tuijian_Rate = 0;
    // Uploads the game server has acknowledged in this run: a ranking on screen asks again.
    int acknowledgedUploads = 0;
    // The signed seed for the next game, asked for ahead so that Play never waits.
    std::optional<SeedToken> seedAhead;
    // Set by the menu's Daily button, a watched replay or --replay: how the next game is played.
    std::optional<NextGame> nextGame;
    // The game under way (or the last one) is played from a signed seed and goes to the rankings.
    bool gameRanked = false;
    // The menu's Daily button: the day's seed is asked for, or none came for the last asking.
    enum class DailyRequest { None, Waiting, Refused };
    DailyRequest dailyRequest = DailyRequest::None;

    // Screen size and the design sizes; GameData installs its configuration first.
    virtual void InitAry(engine::Vec2 screenPixels);
    // Everything saved, in the order the rest of start-up relies on.
    virtual void InitGameData();
    // Start-up contact with the game server and the host.
    void RequestEngineData();

    // Level records ("star" or "score") from a level record string.
    void InitLevelAry(std::string_view str, std::string_view type);
    // Replaces the star or score records with a restored string and saves it.
    void LoadGameData(int index, std::string_view Type, std::string_view Data);
    void ReInitLevelStarAry();
    void ReInitLevelScoreAry();
    int getStarOfLevel(int lev) const;
    int getScoreOflevel(int lev) const;
    void SaveLeveStarAndScore(int lev, int strNum, int sco);

    // Best score of a board; raises the board from the store and the store from the board.
    int getHighScore(int index);
    void saveHighSore(int index, bool submit);
    void saveHighSore(int index, int tempHigh, bool submit);
    void SaveDataToServer();
    // The name the player chose: kept, and carried by the next upload, which is marked waiting so
    // that the server's ranking learns it. It wins over the device's name.
    void renamePlayer(const std::string& name);
    void SaveScoreModeDataToServer();
    void SaveGemNum(bool change);
    void CheckSignIn();
    void InitHintAry(std::string_view HintTmp);
    bool enableLeaderBoard() const {
        return LeaderNum > 0;
    }

    // The next game: the one set in nextGame, else a free game with the seed asked for ahead (and
    // another one asked for), else a free game that is not ranked.
    NextGame takeNextGame();
    // A game played from a signed seed has ended: its replay goes to the server.
    void finishRankedGame(const FinishedGame& game);
    // The bridge's answers to RequestSeed. The day's seed sets nextGame only while the menu
    // waits for it: a late answer does not take over a game the player started meanwhile.
    void seedArrived(const SeedToken& token, bool daily);
    void seedRefused(bool daily);
    // The menu shows: a seed for the next free game is asked for unless one is at hand.
    void askSeedAhead();
    // The Daily button: asks for the day's seed (refused at once without a bridge).
    void askDailySeed();
    // The player went on without waiting for the day's seed.
    void forgetDailySeed();

    // Forwarded to the bridge according to GameConfig::Platform.
    void ShowLeaderBoard();
    void ShowMoreGame();
    void HideAd();
    void ShowAd();
    void ShowInterstitial();
    void TostMessage(const std::string& Msg);
    void ShowWindows(const std::string& title, const std::string& content);
    void OpenWebUrl(const std::string& Url);

  private:
    enum class RecordKind { Star, Score, None };
    static RecordKind recordKind(std::string_view type);
    std::vector<int>& records(RecordKind kind);
    static std::string_view recordKey(RecordKind kind);
    void writeRecords(RecordKind kind);

    void installDesignSizes() const;
    void countLaunch();
    void loadOnlineSettings();
    void applyLevelPosition();

    bool isBoard(int index) const;
    void markForUpload(int index, bool waiting);
    int bestScoreCandidate(int index) const;
    int sumOfLevelScores() const;
    void submitScore(int index);
    // The bridge when the platform code is Android or iOS and the bridge exists.
    PhoneBridge* platformBridge() const;
    bool onIphone() const;

    engine::Ref<engine::Object> bridgeAlive;
    PhoneBridge* bridge = nullptr;
};

} // namespace data
