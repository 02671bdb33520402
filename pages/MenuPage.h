#pragma once
#include "pages/FrontPage.h"

#include <optional>
#include <string>

namespace pages {

// The first page: title art, Play / Help / HighScore / Daily, the sound and rank buttons. Once it
// shows, a seed for the next game is asked for ahead; Daily waits for the day's seed and then
// leads to the game page, or says in a word that no server answered and stays. A replay given
// to watch before the menu opened is played at once.
class MenuPage : public FrontPage {
  public:
    MenuPage();

    // Set by the page template.
    engine::Ref<Corvel::Core::Display::SimpleButton> PlayButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> HelpButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> HighButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> DailyButton;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> PlayTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HelpTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> HighTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> DailyTxt;
    engine::Ref<Corvel::Core::Display::DisplayObject> Icon;

    // How far the Play button moves down when the host's leaderboard is "Tern".
    static constexpr float TernPlayShift = 50;

    void OnInit(std::int32_t pageIndex) override;
    void HelpHandle();
    void HighHandle();
    void DailyHandle();

    static constexpr const char* DailyCaption = "Daily";
    static constexpr const char* OfflineCaption = "Offline";
    // How long the Daily button says that no server answered.
    static constexpr double OfflineSeconds = 2.5;

    void onUpdate() override;
    void Dispose() override;
    // What the Daily button says now.
    const std::string& dailyCaption() const { return dailyShown; }

  protected:
    void registerHandlers() override;

  private:
    enum class SeedAsk { AfterFirstFrame, AtNextUpdate, Asked };
    void askSeedOnceShown();
    void writeDailyCaption(const char* text);

    std::string dailyShown;
    bool waitingForDay = false;
    SeedAsk seedAsk = SeedAsk::Asked;
    // A replay to watch was waiting when the menu opened (the desktop's --replay).
    bool watchOnOpen = false;
    // When the Daily button's caption goes back from OfflineCaption; none while it shows Daily.
    std::optional<double> offlineUntil;
};

} // namespace pages
