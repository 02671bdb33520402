#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/SimpleButton.h"
#include "host/LeaderboardSource.h"

#include <optional>
#include <vector>

class PageInterface;

namespace orbtangle {

// The leaderboard as the game draws it, over the current page: a dimmed backdrop that takes
// every press, the game's panel with a title, one row per entry (rank, name, score; the
// player's own rows in gold) and a close button. It is ordinary scene content, so frames go on
// while it is open; Escape or Enter closes it too (the desktop keys).
class LeaderboardOverlay : public Corvel::Core::Display::DisplayObjectContainer {
  public:
    static constexpr std::size_t ShownRows = 10;
    static constexpr const char* Title = "Leaderboard";
    static constexpr const char* NoScores = "No scores yet.";

    // Opens over the page with rows from the first of the sources that has any; every source
    // is asked to refresh. The sources must outlive the overlay.
    static LeaderboardOverlay& open(PageInterface& page, std::vector<LeaderboardSource*> sources);

    void close();
    // The rows on screen.
    const std::vector<LeaderboardEntry>& rows() const { return shownRows; }

    void onUpdate() override;

    engine::Ref<Corvel::Core::Display::SimpleButton> CloseButton;

  private:
    void build();
    void showRows(const std::vector<LeaderboardEntry>& entries);
    std::optional<std::vector<LeaderboardEntry>> wanted() const;
    void writeCaption(Corvel::Core::Display::DisplayObjectContainer& holder, const std::string& font,
                      const std::string& text, std::int32_t align, bool gold);

    std::vector<LeaderboardSource*> sources;
    std::vector<LeaderboardEntry> shownRows;
    bool shownOnce = false;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> rowHolder;
};

} // namespace orbtangle
