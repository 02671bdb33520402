#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "engine/io/Http.h"
#include "host/LeaderboardSource.h"
#include "host/NameField.h"

#include <memory>
#include <string>
#include <vector>

class PageInterface;

namespace orbtangle {

// The leaderboard as the game draws it, over the current page: a dimmed backdrop that takes
// every press, the game's panel with a title, two tabs (all-time and the day's challenge with
// the player's streak), one row per entry (rank, name, score; the player's own row in gold and
// marked "(you)") with the player's own row after the top rows when it stands below them, a
// watch button on the rows whose replay the server keeps (not over the game page, where it would
// leave the game under way), the player's name to give or change, and a close button. Over a game
// that is not ranked a word says so. It is ordinary scene
// content, so frames go on while it is open; Escape or Enter closes it too (the desktop keys),
// unless the name is being typed.
class LeaderboardOverlay : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    static constexpr std::size_t ShownRows = 10;
    static constexpr const char* Title = "Leaderboard";
    static constexpr const char* NoScores = "No scores yet.";
    static constexpr const char* YouMark = " (you)";
    static constexpr const char* NotRanked = "This game is not ranked";
    static constexpr const char* NoReplay = "That replay is not available";
    static constexpr const char* AllTimeCaption = "All time";
    static constexpr const char* DailyCaption = "Daily";

    enum class Board { AllTime, Daily };

    // The sources the overlay shows: the server's all-time ranking (the local list until it
    // answers, and when it does not) and the day's board. They must outlive the overlay.
    struct Sources {
        LeaderboardSource& ranking;
        LeaderboardSource& daily;
        const LocalLeaderboard& local;
    };

    // Opens over the page on the all-time board; it is asked for again now.
    static LeaderboardOverlay& open(PageInterface& page, const Sources& sources);

    void close();
    // The rows on screen.
    const std::vector<LeaderboardEntry>& rows() const { return shownRows; }
    Board board() const { return shownBoard; }
    // The word under the title ("" for none) and the streak line of the day's board.
    const std::string& notice() const { return noticeText; }
    const std::string& streakLine() const { return streakText; }
    // The name box while the player types in it.
    NameField* editedName() const;
    // The watch buttons of the rows, top row first.
    std::vector<Corvel::Core::Display::SimpleButton*> watchButtons() const;

    void showBoard(Board board);
    // Fetches the replay of that id; once it is in, the game page plays it back.
    void watch(const std::string& replayId);

    void onUpdate() override;

    engine::Ref<Corvel::Core::Display::SimpleButton> CloseButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> AllTimeTab;
    engine::Ref<Corvel::Core::Display::SimpleButton> DailyTab;
    engine::Ref<NameField> NameBox;

  private:
    void build();
    void buildTabs();
    void showRows(const std::vector<LeaderboardEntry>& entries);
    void showRow(const LeaderboardEntry& entry, float y);
    void showNotice(const std::string& text);
    void showStreak();
    void awaitReplay();
    LeaderboardSource& shownSource() const;
    std::vector<LeaderboardEntry> wanted() const;

    LeaderboardSource* ranking = nullptr;
    LeaderboardSource* daily = nullptr;
    const LocalLeaderboard* local = nullptr;
    Board shownBoard = Board::AllTime;
    bool overGame = false;
    std::vector<LeaderboardEntry> shownRows;
    std::string noticeText;
    std::string streakText;
    bool shownOnce = false;
    int uploadsSeen = 0;
    std::shared_ptr<engine::HttpRequest> replayRequest;
    std::vector<engine::Ref<Corvel::Core::Display::SimpleButton>> watchers;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> rowHolder;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> tabHolder;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> noticeHolder;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> streakHolder;
};

} // namespace orbtangle
