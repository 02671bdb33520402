/*
 * Restores the player's saved progress and settings, keeps level records and best scores current
 * in memory and in the preferences, and passes requests on to the platform's bridge. InitGameData
 * loads the stored state; a finished level then enters through SaveLeveStarAndScore, which raises
 * the records, saves them, refreshes the best score and after several saves tries an upload. The
 * unlocked level is not stored by itself but worked out from the records and shared through
 * LevelConfig. Game seeds take a separate path: replies land in seedAhead or nextGame, and
 * takeNextGame hands them out.
 */
#include "data/GameBaseData.h"

#include "core/display/ScreenAdaptation.h"
#include "core/utils/CoordinateSystem.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "data/RecordString.h"
#include "data/publicMethods.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace data {

namespace {

// A level record string is taken into account only from this many fields on.
constexpr std::size_t MinRecordFields = 6;
// The name the player chose, kept apart from the device's own name.
constexpr std::string_view PlayerNameKey = "PlayerName";

// Board 0 is stored under "HIGHSCORES_0". The index is part of the saved key, so renumbering the
// boards would detach them from their stored scores.
std::string highScoreKey(int index) {
    return "HIGHSCORES_" + std::to_string(index);
}

// A negative total_level must become 0 before the cast, since -1 as an unsigned size would be
// enormous and make the resize in growToLevelCount fail.
std::size_t levelCount() {
    return static_cast<std::size_t>(std::max(LevelConfig::total_level, 0));
}

// A stored server address must at least look like one; anything else falls back to the default.
bool looksLikeAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

// Adds zeros up to total_level and never shortens the list, so records beyond a short level list
// survive.
void growToLevelCount(std::vector<int>& list) {
    if (list.size() < levelCount()) {
        list.resize(levelCount(), 0);
    }
}

} // namespace

// ImageServiceHost starts from the member TxtServiceHost, not from the address of the same name in
// Constant. Members are initialised in declaration order, so TxtServiceHost has to be declared
// before it.
GameBaseData::GameBaseData()
    : ServerHost(Constant::GameServerHost), TxtServiceHost(Constant::TxtServiceHost),
      ImageServiceHost(TxtServiceHost) {}

void GameBaseData::InitAry(engine::Vec2 screenPixels) {
    GameConfig::init();
    LevelConfig::init();
    ScreenWidth = static_cast<int>(screenPixels.x);
    ScreeHeight = static_cast<int>(screenPixels.y);
    // Built from the truncated whole pixels: a screen of 1080 by 1920 gives "1080x1920".
    PhoneRatio = std::to_string(ScreenWidth) + "x" + std::to_string(ScreeHeight);
    installDesignSizes();
}

void GameBaseData::installDesignSizes() const {
    using Corvel::Core::Display::ScreenAdaptation;
    using Corvel::Core::Utils::CoordinateSystem;
    // Any mode other than PORTRAIR is laid out as landscape.
    const bool portrait = ScreenMode == Constant::PORTRAIR;
    const float flashWidth = portrait ? 480.0f : 800.0f;
    const float flashHeight = portrait ? 800.0f : 480.0f;
    CoordinateSystem::Flash_DesignWidth = CoordinateSystem::Flash_Clip_width = flashWidth;
    CoordinateSystem::Flash_DesignHeight = CoordinateSystem::Flash_Clip_height = flashHeight;
    // One engine unit is 100 Flash pixels, so the portrait design of 480 by 800 becomes 4.8 by 8.0
    // units.
    CoordinateSystem::Engine_DesignWidth = CoordinateSystem::Engine_Clip_Width = flashWidth / 100.0f;
    CoordinateSystem::Engine_DesignHeight = CoordinateSystem::Engine_Clip_Height = flashHeight / 100.0f;
    ScreenAdaptation::width = flashWidth;
    ScreenAdaptation::height = flashHeight;
}

void GameBaseData::InitGameData() {
    local_config_version = publicMethods::ReadIntPrefs("local_config_version", 0);
    web_config_version = publicMethods::ReadIntPrefs("web_config_version", 1);
    activate_bool = publicMethods::ReadIntPrefs("activate", 0);
    GameConfig::SIGNINGEMNUM = publicMethods::getRandom(0, 10) > 4 ? 3 : 2;
    earn_gem = publicMethods::ReadIntPrefs("earn_gem", 0);
    InterAd_rate = publicMethods::ReadIntPrefs("InterAd_rate", 5);
    showhelp = publicMethods::ReadIntPrefs("showhelp", 0);
    countLaunch();
    GameConfig::GEMNUM = publicMethods::ReadIntPrefs("GemNum", 0);
    // A name chosen by the player wins over one already held in Phone_Name. The stored "PhoneName"
    // is a fallback, read when neither of them exists.
    if (const std::string chosen = publicMethods::ReadStringPrefs(PlayerNameKey, ""); !chosen.empty()) {
        Phone_Name = chosen;
    } else if (Phone_Name.empty()) {
        Phone_Name = publicMethods::ReadStringPrefs("PhoneName", "");
    }
    if (UserEmails.empty()) {
        UserEmails = publicMethods::ReadStringPrefs("UserEmails", "");
    }
    loadOnlineSettings();
    InitHintAry(publicMethods::ReadStringPrefs("HintString", ""));
    // Both calls can move unlock_level, and the score list is read last: if it holds a count of 1
    // or more, it decides the level, otherwise the result of the star list stands.
    InitLevelAry(publicMethods::ReadStringPrefs("levelStarString", ""), "star");
    InitLevelAry(publicMethods::ReadStringPrefs("levelScoreString", ""), "score");
    // Has to follow both lists, because it copies the unlock_level they worked out into
    // current_level.
    applyLevelPosition();
    if (check_sign) {
        CheckSignIn();
    }
    // Comes last so that the stored values cannot replace the debug ones. Nothing is written here;
    // the 10 gems reach the preferences with the next SaveGemNum.
    if (IsDebug) {
        earn_gem = 1;
        GameConfig::GEMNUM = 10;
    }
}

void GameBaseData::countLaunch() {
    const int stored = publicMethods::ReadIntPrefs("logTime", 0);
    // Stops at the largest int, because adding 1 there would be signed overflow, which is
    // undefined behaviour.
    logTime = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
    publicMethods::SaveIntPrefs("logTime", logTime);
}

void GameBaseData::loadOnlineSettings() {
    updateVersion = publicMethods::ReadIntPrefs("updateVersion", 0);
    update_time_cha = publicMethods::ReadIntPrefs("updateTimeCha", 1);
    Rated = publicMethods::ReadIntPrefs("Rated", 0);
    InAdShow = publicMethods::ReadIntPrefs("InAdShow", 0);
    IAd_Show = publicMethods::ReadIntPrefs("IAdShow", 1);
    IAd_Unit = publicMethods::ReadStringPrefs("IAdUnit", "");
    RateAppId = publicMethods::ReadStringPrefs("RateAppId", "");
    tujian_icon = publicMethods::ReadStringPrefs("tujian_icon", "");
    tujian_appId = publicMethods::ReadStringPrefs("tujian_appId", "");
    flowtujian_icon = publicMethods::ReadStringPrefs("flowtujian_icon", "");
    flowtui_appleId = publicMethods::ReadStringPrefs("flowtui_appleId", "");
    flowAppInfo = publicMethods::ReadStringPrefs("flowAppInfo", "");
    tuijian_Rate = publicMethods::ReadIntPrefs("tuijian_Rate", 0);
    // The address the host was given wins over a saved one, which wins over the built-in one.
    const std::string storedHost = publicMethods::ReadStringPrefs("ServerHost", Constant::GameServerHost);
    ServerHost = looksLikeAddress(storedHost) && !Constant::gameServerHostGiven() ? storedHost
                                                                                  : Constant::GameServerHost;
}

void GameBaseData::applyLevelPosition() {
    // -1 marks that no level has been unlocked yet, so play starts at level 1 with no level before
    // it. In the other case before_level is left as it is.
    if (LevelConfig::unlock_level == -1) {
        LevelConfig::unlock_level = 1;
        LevelConfig::current_level = 1;
        LevelConfig::before_level = -1;
    } else {
        LevelConfig::current_level = LevelConfig::unlock_level;
    }
}

void GameBaseData::RequestEngineData() {
    // A non-zero "activate" value read by InitGameData skips the request for game data; the
    // network check below runs independently of it.
    if (activate_bool == 0) {
        if (PhoneBridge* client = platformBridge()) {
            client->RequestGameData();
        }
        needUpdateOnline = false;
    }
    if (GameConfig::Platform == Constant::ANDROID && GameInterface()) {
        GameInterface()->GetNetWorkState();
    }
}

// --- level records ----------------------------------------------------------------------------

GameBaseData::RecordKind GameBaseData::recordKind(std::string_view type) {
    if (type == "star") {
        return RecordKind::Star;
    }
    return type == "score" ? RecordKind::Score : RecordKind::None;
}

// RecordKind::None would be answered with the score list, here and in recordKey, so callers rule
// it out first.
std::vector<int>& GameBaseData::records(RecordKind kind) {
    return kind == RecordKind::Star ? levelStarAry : levelScoreAry;
}

std::string_view GameBaseData::recordKey(RecordKind kind) {
    return kind == RecordKind::Star ? "levelStarString" : "levelScoreString";
}

// Rebuilds one list from its saved string. An unknown type changes nothing, while a string with
// too few fields leaves min_level zeros and does not touch unlock_level.
void GameBaseData::InitLevelAry(std::string_view str, std::string_view type) {
    const RecordKind kind = recordKind(type);
    if (kind == RecordKind::None) {
        return;
    }
    std::vector<int>& list = records(kind);
    list.assign(static_cast<std::size_t>(std::max(LevelConfig::min_level, 0)), 0);
    const auto fields = RecordString::split(str);
    if (fields.size() < MinRecordFields) {
        return;
    }
    if (list.size() < fields.size()) {
        list.resize(fields.size(), 0);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        list[i] = RecordString::readCount(fields[i]).value_or(0);
        // Field i belongs to level i + 1, and a count there opens the level after it, hence i + 2.
        // The last positive field decides: the counts 3, 2, 0, 1, 0, 0 set 2, then 3, then 5,
        // although level 3 has none.
        if (list[i] >= 1) {
            LevelConfig::unlock_level = static_cast<int>(i) + 2;
        }
    }
}

void GameBaseData::LoadGameData(int /*index*/, std::string_view Type, std::string_view Data) {
    const RecordKind kind = recordKind(Type);
    // Too short to be a record: keep what is held and saved rather than resetting it to zeros
    // that a later save would write over the stored records.
    if (kind != RecordKind::None && RecordString::split(Data).size() >= MinRecordFields) {
        InitLevelAry(Data, Type);
        // Saved in clean form: as many fields as restored, damaged ones as 0.
        publicMethods::SaveStringPrefs(recordKey(kind),
                                       RecordString::join(records(kind), RecordString::split(Data).size()));
    }
    // Runs for rejected data too, so current_level returns to the unlocked level after each call.
    applyLevelPosition();
}

void GameBaseData::writeRecords(RecordKind kind) {
    std::vector<int>& list = records(kind);
    // Growing first gives levels not yet played a 0 field, so a field's position in the saved
    // string keeps matching its level number.
    growToLevelCount(list);
    // Every record held is written, never fewer: with no level list read yet (total_level 0) or a
    // short one, writing only total_level fields would drop the saved records on the next start.
    publicMethods::SaveStringPrefs(recordKey(kind), RecordString::join(list, list.size()));
}

void GameBaseData::ReInitLevelStarAry() {
    growToLevelCount(levelStarAry);
}

void GameBaseData::ReInitLevelScoreAry() {
    growToLevelCount(levelScoreAry);
}

namespace {

// Levels count from 1 and the list from 0: level 1 reads entry 0. A level below 1 or past the end
// has no record and reads as 0.
int levelEntry(const std::vector<int>& list, int lev) {
    return lev >= 1 && static_cast<std::size_t>(lev) <= list.size() ? list[static_cast<std::size_t>(lev - 1)]
                                                                    : 0;
}

} // namespace

int GameBaseData::getStarOfLevel(int lev) const {
    return levelEntry(levelStarAry, lev);
}

int GameBaseData::getScoreOflevel(int lev) const {
    return levelEntry(levelScoreAry, lev);
}

// Stores a finished level's result, keeping the better value of score and stars separately. A
// level below 1 is ignored, as it would have no entry.
void GameBaseData::SaveLeveStarAndScore(int lev, int strNum, int sco) {
    if (lev < 1) {
        return;
    }
    const auto i = static_cast<std::size_t>(lev - 1);
    // Both lists are extended before either is indexed, so the accesses with i below stay in range
    // even for a level past the known count.
    for (std::vector<int>* list : {&levelScoreAry, &levelStarAry}) {
        if (list->size() <= i) {
            list->resize(i + 1, 0);
        }
    }
    if (levelScoreAry[i] < sco || levelScoreAry[i] == 0) {
        levelScoreAry[i] = sco;
        // The record is updated and saved before the best score is refreshed, because that may be
        // the sum of the level scores and would otherwise miss this one.
        writeRecords(RecordKind::Score);
        saveHighSore(levelMode_Index, true);
        markForUpload(levelMode_Index, true);
        SaveTims += 1;
        // The fifth improved score starts an upload. SaveDataToServer sets the counter back once
        // level data goes out; if it returns early, the next improved score tries again.
        if (SaveTims > 4) {
            SaveDataToServer();
        }
    }
    if (levelStarAry[i] < strNum || levelStarAry[i] == 0) {
        // The score branch may just have uploaded, clearing the mark and sending the old stars, so
        // the board is marked again for the new ones.
        markForUpload(levelMode_Index, true);
        // Replaying an earlier level must not move the position back. With level 7 unlocked,
        // finishing 7 gives unlock_level and current_level 8 and before_level 7, while finishing 3
        // changes none of them.
        if (lev >= LevelConfig::unlock_level) {
            LevelConfig::unlock_level = lev + 1;
            LevelConfig::current_level = LevelConfig::unlock_level;
            LevelConfig::before_level = lev;
        }
        levelStarAry[i] = strNum;
        writeRecords(RecordKind::Star);
    }
}

// --- best scores ------------------------------------------------------------------------------

bool GameBaseData::isBoard(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < HIGHSCORE.size();
}

// An index outside the list is ignored, so callers need not check it.
void GameBaseData::markForUpload(int index, bool waiting) {
    if (index >= 0 && static_cast<std::size_t>(index) < CanSubmitToServer.size()) {
        CanSubmitToServer[static_cast<std::size_t>(index)] = waiting;
    }
}

// Adds up at most total_level records, so the result is 0 while no level list is known, and extra
// records held in the list do not count.
int GameBaseData::sumOfLevelScores() const {
    const std::size_t count = std::min(levelCount(), levelScoreAry.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += levelScoreAry[i];
    }
    // The sum is kept in 64 bits because level scores together can exceed an int: two of
    // 2,000,000,000 make 4,000,000,000, which is returned as the largest int. A negative sum
    // becomes 0.
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

// Picks the source of a board's score. With several boards, the one whose type is levelMode_Index
// uses the sum of the level scores; a single board uses the sum unless the service is in
// SAVE_HIGHMODE; the rest use the stored number. The index must not be negative, which
// getHighScore checks beforehand.
int GameBaseData::bestScoreCandidate(int index) const {
    const int stored = publicMethods::readStoredInt(highScoreKey(index));
    if (LeaderNum >= 2) {
        const bool levelBoard = static_cast<std::size_t>(index) < HighscoreType.size() &&
                                HighscoreType[static_cast<std::size_t>(index)] == levelMode_Index;
        return levelBoard ? sumOfLevelScores() : stored;
    }
    if (LeaderNum == 1) {
        return GameConfig::SaveServiceType == Constant::SAVE_HIGHMODE ? stored : sumOfLevelScores();
    }
    return stored;
}

// Reading can also write: when the candidate beats the value in memory, it is taken over and
// saved. With 300 held and 450 found, 450 is stored and returned; a lower candidate leaves 300. An
// index that is no board gives 0.
int GameBaseData::getHighScore(int index) {
    if (!isBoard(index)) {
        return 0;
    }
    int& best = HIGHSCORE[static_cast<std::size_t>(index)];
    const int candidate = bestScoreCandidate(index);
    if (best < candidate) {
        best = candidate;
        publicMethods::SaveIntPrefs(highScoreKey(index), candidate);
    }
    return best;
}

void GameBaseData::saveHighSore(int index, int tempHigh, bool submit) {
    // getHighScore first brings in any better stored or summed score, so tempHigh has to beat that
    // as well; an equal score is not written.
    if (isBoard(index) && getHighScore(index) < tempHigh) {
        HIGHSCORE[static_cast<std::size_t>(index)] = tempHigh;
        publicMethods::SaveIntPrefs(highScoreKey(index), tempHigh);
    }
    // Any platform other than iOS submits through the Android bridge.
    if (submit && GameInterface()) {
        GameInterface()->SubmitScoreAuto(index);
    }
}

void GameBaseData::saveHighSore(int index, bool submit) {
    if (!isBoard(index)) {
        return;
    }
    // There is no new score to compare here: getHighScore works out the current best, and that is
    // what gets stored.
    publicMethods::SaveIntPrefs(highScoreKey(index), getHighScore(index));
    if (submit) {
        submitScore(index);
    }
}

void GameBaseData::submitScore(int index) {
    if (PhoneBridge* target = platformBridge()) {
        target->SubmitScoreAuto(index);
    }
}

void GameBaseData::SaveScoreModeDataToServer() {
    PhoneBridge* client = GameInterface();
    // Without a client nothing can go out, so the new best stays marked for the next chance.
    if (!client) {
        return;
    }
    markForUpload(scoreMode_Index, false);
    GameConfig::GEMCHANGE = false;
    // This mode has no level lists to send, so "1" fills the places of the star and score strings.
    client->SaveLeveStarAndScore(getHighScore(scoreMode_Index), "1", "1");
}

void GameBaseData::SaveDataToServer() {
    if (GameConfig::SaveServiceType == Constant::SAVE_HIGHMODE) {
        SaveScoreModeDataToServer();
        return;
    }
    PhoneBridge* client = GameInterface();
    // The two counts must agree and not be 0, or the strings would describe an incomplete level
    // list. Returning early keeps the upload mark and SaveTims, so a later call can still send.
    const bool levelListComplete =
        LevelConfig::total_level != 0 && LevelConfig::total_level == LevelConfig::min_level;
    if (GameConfig::SaveServiceType != Constant::SAVE_LEVELMODE || !levelListComplete || !client) {
        return;
    }
    markForUpload(levelMode_Index, false);
    SaveTims = 0;
    // Unlike writeRecords, this sends total_level fields and leaves out records held beyond them.
    client->SaveLeveStarAndScore(getHighScore(levelMode_Index),
                                 RecordString::join(levelStarAry, levelCount()),
                                 RecordString::join(levelScoreAry, levelCount()));
}

void GameBaseData::renamePlayer(const std::string& name) {
    Phone_Name = name;
    // Saved under its own key, which InitGameData prefers to the device's name, so the choice
    // outlasts a restart.
    publicMethods::SaveStringPrefs(PlayerNameKey, name);
    markForUpload(levelMode_Index, true);
}

void GameBaseData::SaveGemNum(bool change) {
    // Passing false leaves an earlier GEMCHANGE mark standing, so a plain save does not cancel a
    // change still waiting.
    if (change) {
        GameConfig::GEMCHANGE = true;
    }
    publicMethods::SaveIntPrefs("GemNum", GameConfig::GEMNUM);
}

void GameBaseData::CheckSignIn() {
    // Only a passed interval restarts the clock and clears LogSign; an earlier check leaves
    // LastTimes alone, so frequent launches do not push the next sign-in back.
    if (publicMethods::intervalPassed(publicMethods::ReadIntPrefs("LastTimes", 0), Constant::DayTimes)) {
        publicMethods::SaveIntPrefs("LastTimes", publicMethods::GetTimes());
        LogSign = false;
    }
}

void GameBaseData::InitHintAry(std::string_view HintTmp) {
    // The default of 2 remains wherever the string gives no readable count.
    HintArr.assign(Constant::cmaxHint, 2);
    const auto fields = RecordString::split(HintTmp);
    if (fields.size() <= static_cast<std::size_t>(Constant::cmaxLevel)) {
        return;
    }
    // Two fields are needed, yet HintArr has one entry, so the first field alone is used: 5 and 7
    // give 5, while a lone 5 leaves the default 2.
    const std::size_t applied = std::min(fields.size(), HintArr.size());
    for (std::size_t i = 0; i < applied; ++i) {
        HintArr[i] = RecordString::readCount(fields[i]).value_or(HintArr[i]);
    }
}

// --- forwarding to the bridge -----------------------------------------------------------------

bool GameBaseData::onIphone() const {
    return GameConfig::Platform == Constant::IPHONE;
}

// Returns null both for a platform that is neither Android nor iPhone and when there is no bridge,
// so callers must test the result.
PhoneBridge* GameBaseData::platformBridge() const {
    const bool knownPlatform = GameConfig::Platform == Constant::ANDROID || onIphone();
    return knownPlatform ? GameInterface() : nullptr;
}

NextGame GameBaseData::takeNextGame() {
    if (nextGame) {
        NextGame chosen = std::move(*nextGame);
        // Moving the value out does not empty the optional; without the reset the same game would
        // be handed out again.
        nextGame.reset();
        return chosen;
    }
    NextGame game;
    // Taking the seed also empties seedAhead, which has to come before askSeedAhead, since that
    // asks only when none is held. If no seed has arrived, the game starts without a token.
    game.token = std::exchange(seedAhead, std::nullopt);
    askSeedAhead();
    return game;
}

void GameBaseData::finishRankedGame(const FinishedGame& game) {
    if (PhoneBridge* client = GameInterface()) {
        client->SubmitRankedGame(game);
    }
}

void GameBaseData::seedArrived(const SeedToken& token, bool daily) {
    if (!daily) {
        seedAhead = token;
        return;
    }
    // A daily reply counts only while one is awaited. After forgetDailySeed a late one is dropped
    // and cannot replace the next game.
    if (dailyRequest != DailyRequest::Waiting) {
        return;
    }
    dailyRequest = DailyRequest::None;
    NextGame game;
    game.kind = GameKind::Daily;
    if (token.token.empty()) {
        // The day's ranked attempt is used: its deal is played again, unranked.
        game.seed = token.seed;
    } else {
        game.token = token;
    }
    nextGame = std::move(game);
}

void GameBaseData::seedRefused(bool daily) {
    // A refused seed for an ordinary game needs no state: seedAhead stays empty, and the next
    // askSeedAhead asks again.
    if (daily && dailyRequest == DailyRequest::Waiting) {
        dailyRequest = DailyRequest::Refused;
    }
}

void GameBaseData::askSeedAhead() {
    if (PhoneBridge* client = GameInterface(); client && !seedAhead) {
        client->RequestSeed(false);
    }
}

void GameBaseData::askDailySeed() {
    // Set before the request, because seedArrived and seedRefused ignore a daily answer unless the
    // state is Waiting, even one given during the call itself.
    dailyRequest = DailyRequest::Waiting;
    if (PhoneBridge* client = GameInterface()) {
        client->RequestSeed(true);
    } else {
        // With no bridge no answer can come, so the request is refused at once instead of waiting
        // forever.
        seedRefused(true);
    }
}

void GameBaseData::forgetDailySeed() {
    dailyRequest = DailyRequest::None;
}

void GameBaseData::ShowLeaderBoard() {
    if (PhoneBridge* target = platformBridge()) {
        target->ShowLeaderBoard();
    }
}

void GameBaseData::ShowMoreGame() {
    if (PhoneBridge* target = platformBridge()) {
        target->ShowMoreGame();
    }
}

void GameBaseData::HideAd() {
    if (PhoneBridge* target = platformBridge()) {
        target->HideAd();
    }
}

void GameBaseData::ShowAd() {
    if (PhoneBridge* target = platformBridge()) {
        target->ShowAd();
    }
}

void GameBaseData::ShowInterstitial() {
    PhoneBridge* target = platformBridge();
    if (!target) {
        return;
    }
    // iOS honours only a share of the requests; Android asks the host every time.
    if (!onIphone() || publicMethods::getRandom(0, 10) < InterAd_rate) {
        target->ShowInterstitial();
    }
}

void GameBaseData::TostMessage(const std::string& Msg) {
    // platformBridge answers for Android and iPhone, so ruling out iPhone leaves Android;
    // elsewhere the message is dropped silently.
    if (PhoneBridge* target = platformBridge(); target && !onIphone()) {
        target->TostMessage(Msg);
    }
}

void GameBaseData::ShowWindows(const std::string& title, const std::string& content) {
    if (PhoneBridge* target = platformBridge()) {
        target->ShowWindows(title, content);
    }
}

void GameBaseData::OpenWebUrl(const std::string& Url) {
    // Limited to Android in the same way as TostMessage; on iPhone the call does nothing.
    if (PhoneBridge* target = platformBridge(); target && !onIphone()) {
        target->OpenStoreApp(Url);
    }
}

} // namespace data
