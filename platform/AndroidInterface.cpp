/*
 * Turns the game's requests into calls on the Android activity and applies the answers that come
 * back. Most requests pass through request(), some after a leaderboard check in
 * requestWithBoard(), and end in invokeHost(), which looks the activity up afresh; SubmitScoreAuto
 * makes its own checks before going there. Answers enter through call(), which finds the callback
 * by name, and the callbacks update GameData and, for some values, the saved preferences. In debug
 * mode requests stop at an optional trace.
 */
#include "platform/AndroidInterface.h"

#include "core/display/Stage.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "data/RecordString.h"
#include "data/publicMethods.h"
#include "engine/Log.h"
#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <iterator>
#include <utility>

using data::GameConfig;
using data::GameData;
using data::LevelConfig;
using data::publicMethods;
using data::RecordString;
using net::PhoneInterface;

namespace platform {

namespace {

using Corvel::Core::Display::Stage;

// The host matches this action with its NUL character, 16 characters in all.
const std::string SubmitScoreAction("SubmitScoreAuto\0", 16);
// Sent as the argument of actions that carry no data, since invokeHost passes one every time.
const std::string Filler = "tern";

GameData& game() {
    return GameData::getInstance();
}

// Online parameters are text of any kind; only a plain http address may replace the server.
bool isServerAddress(std::string_view value) {
    // The prefix match is case-sensitive, and a space, control character or DEL anywhere rejects
    // the text. The cast matters where char is signed: bytes above 127 would be negative and count
    // as control characters.
    return value.starts_with("http://") && std::none_of(value.begin(), value.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
           });
}

} // namespace

// --- the host activity --------------------------------------------------------------------------

void AndroidInterface::init() {
    if (activity) {
        return;
    }
    // Named before the debug test, so the object can be found under this name in debug mode too.
    sceneObject().setName(std::string(ManagerName));
    if (GameData::IsDebug) {
        return;
    }
    activity = engine::Host::activity();
}

void AndroidInterface::onStart() {
    PhoneInterface::onStart();
    // Set here as well because init() is skipped in debug mode and returns early when an activity
    // is already held.
    sceneObject().setName(std::string(ManagerName));
    if (!GameData::IsDebug) {
        init();
    }
}

engine::HostActivity* AndroidInterface::hostActivity() {
    // The pointer is only compared here: a host that dropped or replaced its activity is asked again.
    if (activity != engine::Host::activity()) {
        // init() keeps any pointer it already holds, so only clearing it makes the next line fetch
        // the current activity. The result is still null in debug mode or when the host has none.
        activity = nullptr;
    }
    init();
    return activity;
}

void AndroidInterface::invokeHost(const std::string& action, const std::string& argument) {
    // Without an activity the request is dropped; it is neither queued nor reported to the caller.
    if (engine::HostActivity* host = hostActivity()) {
        host->invoke("onEvent", action, argument);
    }
}

void AndroidInterface::request(const std::string& action, const std::string& argument,
                               std::string_view trace) {
    // Runs in debug mode too, where it still names the scene object. The result is not needed, as
    // invokeHost asks again.
    hostActivity();
    if (GameData::IsDebug) {
        if (!trace.empty()) {
            Stage::Trace(trace, true);
        }
        return;
    }
    invokeHost(action, argument);
}

void AndroidInterface::requestWithBoard(const std::string& action, const std::string& argument,
                                        std::string_view trace) {
    if (game().enableLeaderBoard()) {
        request(action, argument, trace);
    } else if (!trace.empty()) {
        engine::Log::write(trace);
    }
}

// --- requests -----------------------------------------------------------------------------------

void AndroidInterface::ShowMoreGame() {
    request("MoreGame", Filler, "ShowMoreGame");
}

void AndroidInterface::OpenStoreApp(const std::string& url) {
    request("OpenGooglePlay", url, "OpenStoreApp===" + url);
}

void AndroidInterface::TostMessage(const std::string& msg) {
    request("TostMessage", msg, {});
}

void AndroidInterface::ShowFeedBack() {
    request("FeedBack", Filler, "ShowFeedBack");
}

void AndroidInterface::ShowFaceBook() {
    request("FaceBook", Filler, {});
}

void AndroidInterface::ShowTwitter() {
    request("Twitter", Filler, {});
}

void AndroidInterface::ShowShare() {
    request("Share", Filler, {});
}

void AndroidInterface::ShowWindows(const std::string& title, const std::string& content) {
    // The host call has room for one argument, so the two texts are joined by a bar: "Hi" and
    // "Bye" travel as "Hi|Bye".
    request("ShowWindows", title + "|" + content, "ShowWindows==" + title + "==" + content);
}

void AndroidInterface::GetNetWorkState() {
    request("GetNetWork", Filler, {});
}

void AndroidInterface::SubPhoneUUID(const std::string& uuid) {
    requestWithBoard("SubPhoneUUID", uuid, "SubPhoneUUID");
}

void AndroidInterface::ShowLeaderBoard() {
    requestWithBoard("ShowLeaderBoard", Filler, "ShowLeaderBoard");
}

void AndroidInterface::SaveStarData(const std::string& data) {
    requestWithBoard("SaveStarString", data, {});
}

void AndroidInterface::SaveScoreData(const std::string& data) {
    // Unlike the star data, scores are sent whether or not there is a leaderboard.
    request("SaveScoreString", data, {});
}

void AndroidInterface::ReadLoaclData() {
    request("RequestGameData", Filler, "ReadLoaclData");
}

void AndroidInterface::ShowInterstitial() {
    request("Interstitial", Filler, "ShowInterstitial");
}

void AndroidInterface::HideAd() {
    request("HideAds", Filler, "HideAd");
}

void AndroidInterface::ShowAd() {
    request("ShowAds", Filler, "ShowAd");
}

void AndroidInterface::SubmitScoreAuto(int index) {
    // Marking comes before the debug and leaderboard tests, so a new best is marked even when
    // nothing is sent. An empty result ends the call here.
    const std::optional<int> high = markNewBest(index);
    if (!high) {
        return;
    }
    hostActivity();
    if (GameData::IsDebug || !game().enableLeaderBoard()) {
        return;
    }
    invokeHost(SubmitScoreAction, std::to_string(*high));
}

// --- callbacks ----------------------------------------------------------------------------------

void AndroidInterface::CallBackNetState(const std::string& State) {
    // Only the exact text "0" means offline; anything else, even an empty string, counts as
    // online.
    game().NetAvailable = State == "0" ? 0 : 1;
}

void AndroidInterface::LeaderBoardScoreCallback(const std::string& score) {
    GameData& g = game();
    // Text that cannot be read as a count becomes 0 and is dropped by the next test, like zero and
    // negative scores.
    const int best = RecordString::readCount(score).value_or(0);
    if (best <= 0 || g.HIGHSCORE.empty() || g.SubmitHighScore.empty()) {
        return;
    }
    // Both values can only rise. With a best of 600 and 500 submitted, a host score of 800 lifts
    // both to 800, while 550 lifts only the submitted one.
    g.SubmitHighScore[0] = std::max(g.SubmitHighScore[0], best);
    if (g.HIGHSCORE[0] < best) {
        GameConfig::GEMCHANGE = true;
        g.HIGHSCORE[0] = best;
    }
    g.saveHighSore(0, false);
}

void AndroidInterface::LoadScoreDataCallBack(const std::string& ScoreStr) {
    // Host data is loaded only if it unlocks more than the current progress: with level 10
    // unlocked, data reaching 12 is loaded and data reaching 10 is ignored.
    if (publicMethods::GetUnlockLevel(ScoreStr) > LevelConfig::unlock_level) {
        game().LoadGameData(game().levelMode_Index, "score", ScoreStr);
    }
}

// Does nothing with the data, but its entry in the table lets call() report the message as
// handled.
void AndroidInterface::LoadStarDataCallBack(const std::string& /*StarStr*/) {}

void AndroidInterface::BackUmengData(const std::string& Value) {
    GameData& g = game();
    // One parameter serves two purposes: "1" switches earn_gem on, and a server address replaces
    // the host. Other text is ignored, and an unchanged address is not saved again.
    if (Value == "1") {
        g.earn_gem = 1;
        publicMethods::SaveIntPrefs("earn_gem", 1);
    } else if (isServerAddress(Value) && Value != g.ServerHost) {
        g.ServerHost = Value;
        publicMethods::SaveStringPrefs("ServerHost", Value);
    }
}

void AndroidInterface::BackUserNameData(const std::string& Value) {
    // An empty answer leaves the stored value as it was.
    if (!Value.empty()) {
        game().UserEmails = Value;
        publicMethods::SaveStringPrefs("UserEmails", Value);
    }
}

bool AndroidInterface::call(std::string_view name, const engine::Value& arg) {
    using Callback = void (AndroidInterface::*)(const std::string&);
    // A new host callback needs an entry here and must take one string; the name has to match
    // exactly.
    static constexpr std::pair<std::string_view, Callback> Callbacks[] = {
        {"CallBackNetState", &AndroidInterface::CallBackNetState},
        {"LeaderBoardScoreCallback", &AndroidInterface::LeaderBoardScoreCallback},
        {"LoadScoreDataCallBack", &AndroidInterface::LoadScoreDataCallBack},
        {"LoadStarDataCallBack", &AndroidInterface::LoadStarDataCallBack},
        {"BackUmengData", &AndroidInterface::BackUmengData},
        {"BackUserNameData", &AndroidInterface::BackUserNameData},
    };
    const auto callback = std::find_if(std::begin(Callbacks), std::end(Callbacks),
                                       [name](const auto& entry) { return entry.first == name; });
    // A known name with an argument that is not a string also goes to the base class, so asString
    // below is reached only with a string.
    if (callback == std::end(Callbacks) || !arg.isString()) {
        return PhoneInterface::call(name, arg);
    }
    (this->*callback->second)(arg.asString());
    // Means the message was delivered, even if the callback chose to ignore its value.
    return true;
}

} // namespace platform
