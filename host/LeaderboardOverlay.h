#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "host/LeaderboardSource.h"
#include "host/NameField.h"

#include <vector>

class PageInterface;

namespace orbtangle {

// The leaderboard as the game draws it, over the current page: a dimmed backdrop that takes
// every press, the game's panel with a title, one row per entry (rank, name, score; the
// player's own row in gold and marked "(you)") with the player's own row after the top rows when
// it stands below them, the player's name to give or change, and a close button. It is ordinary
// scene content, so frames go on while it is open; Escape or Enter closes it too (the desktop
// keys), unless the name is being typed.
class LeaderboardOverlay : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    static constexpr std::size_t ShownRows = 10;
    static constexpr const char* Title = "Leaderboard";
    static constexpr const char* NoScores = "No scores yet.";
    static constexpr const char* YouMark = " (you)";

    // Opens over the page with the server's ranking once it answers, the local list until then
    // (and when it does not); the ranking is asked again now. The sources must outlive the overlay.
    static LeaderboardOverlay& open(PageInterface& page, LeaderboardSource& ranking,
                                    const LocalLeaderboard& local);

    void close();
    // The rows on screen.
    const std::vector<LeaderboardEntry>& rows() const { return shownRows; }
    // The name box while the player types in it.
    NameField* editedName() const;

    void onUpdate() override;

    engine::Ref<Corvel::Core::Display::SimpleButton> CloseButton;
    engine::Ref<NameField> NameBox;

  private:
    void build();
    void showRows(const std::vector<LeaderboardEntry>& entries);
    void showRow(const LeaderboardEntry& entry, float y);
    std::vector<LeaderboardEntry> wanted() const;

    LeaderboardSource* ranking = nullptr;
    const LocalLeaderboard* local = nullptr;
    std::vector<LeaderboardEntry> shownRows;
    bool shownOnce = false;
    int uploadsSeen = 0;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> rowHolder;
};

} // namespace orbtangle
