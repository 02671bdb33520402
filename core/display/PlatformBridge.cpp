/*
 * Writes each bridge request to the log instead of carrying it out. The overrides turn their name
 * and arguments into one text and hand it to note(), which adds the common prefix. They keep no
 * state, so they can be called in any order.
 */
#include "core/display/PlatformBridge.h"

#include "engine/Log.h"

namespace Corvel::Core::Display {

void LoggingBridge::note(const std::string& what) {
    engine::Log::write("bridge: " + what);
}

void LoggingBridge::init() {
    note("init");
}
void LoggingBridge::SubPhoneUUID(const std::string& uuid) {
    note("SubPhoneUUID " + uuid);
}
// Only the request is logged; no "Event_UpdateComplete" follows from here, so a caller must not
// depend on an answer.
void LoggingBridge::UpdateOnlineConfig() {
    note("UpdateOnlineConfig");
}
void LoggingBridge::ShowFeedBack() {
    note("ShowFeedBack");
}
void LoggingBridge::ShowFaceBook() {
    note("ShowFaceBook");
}
void LoggingBridge::SubmitScoreAuto(int leaderId) {
    note("SubmitScoreAuto " + std::to_string(leaderId));
}
void LoggingBridge::ShowLeaderBoard() {
    note("ShowLeaderBoard");
}
void LoggingBridge::ShowMoreGame() {
    note("ShowMoreGame");
}
void LoggingBridge::HideAd() {
    note("HideAd");
}
void LoggingBridge::ShowAd() {
    note("ShowAd");
}
void LoggingBridge::ShowInterstitial() {
    note("ShowInterstitial");
}
void LoggingBridge::TostMessage(const std::string& msg) {
    note("TostMessage " + msg);
}
// Title and content are joined by a bar, as in "bridge: ShowWindows Hello|World".
void LoggingBridge::ShowWindows(const std::string& title, const std::string& content) {
    note("ShowWindows " + title + "|" + content);
}
void LoggingBridge::OpenStoreApp(const std::string& appId) {
    note("OpenStoreApp " + appId);
}
void LoggingBridge::GetNetWorkState() {
    note("GetNetWorkState");
}
void LoggingBridge::RequestGameData() {
    note("RequestGameData");
}
// Both data strings go into the log whole and unchanged, separated by spaces.
void LoggingBridge::SaveLeveStarAndScore(int score, const std::string& stardata,
                                         const std::string& scoredata) {
    note("SaveLeveStarAndScore " + std::to_string(score) + " " + stardata + " " + scoredata);
}

} // namespace Corvel::Core::Display
