#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orbtangle {

// What the desktop host keeps between runs in a small file of its own in the user data folder:
// the window's size and the scores its stand-in leaderboard has been given. The game's own
// preferences are not touched.
struct DesktopSettings {
    int windowWidth = 0;
    int windowHeight = 0;
    // Best first.
    std::vector<int> scores;

    static constexpr std::size_t KeptScores = 10;

    // A missing or unreadable file gives the defaults; so do values out of range.
    static DesktopSettings load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;
    // In the user data folder (the host's --data-dir when given).
    static std::filesystem::path defaultFile();

    // Keeps the best KeptScores, each once; true when the score made it in.
    bool recordScore(int score);
    int bestScore() const { return scores.empty() ? 0 : scores.front(); }
};

} // namespace orbtangle
