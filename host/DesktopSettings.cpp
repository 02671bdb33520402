/*
 * Keeps the window size and the best scores in a JSON file. load starts from default settings and
 * takes over only values that pass their checks, so an unreadable file gives the defaults. Scores
 * from the file go through recordScore like new ones, which keeps the list falling, without
 * repeats and within KeptScores.
 */
#include "host/DesktopSettings.h"

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

#include <algorithm>

namespace orbtangle {
namespace {

// Anything larger is not a window anybody asked for; the window opens at the design size.
constexpr int LargestWindowSide = 16384;

// Zero stands for no usable size: a missing value, -5 and 20000 all give it, while 16384 still
// passes.
int windowSide(const nlohmann::json& settings, std::string_view key) {
    const auto side = engine::jsonInt(engine::jsonMember(engine::jsonMember(settings, "window"), key));
    return side && *side > 0 && *side <= LargestWindowSide ? *side : 0;
}

} // namespace

DesktopSettings DesktopSettings::load(const std::filesystem::path& file) {
    DesktopSettings settings;
    const auto text = engine::Files::readText(file, 64 * 1024);
    const auto json = text ? engine::parseJson(*text) : std::nullopt;
    if (!json) {
        return settings;
    }
    settings.windowWidth = windowSide(*json, "width");
    settings.windowHeight = windowSide(*json, "height");
    if (const auto* scores = engine::jsonMember(*json, "scores"); scores && scores->is_array()) {
        for (const auto& entry : *scores) {
            if (const auto score = engine::jsonInt(&entry); score && *score > 0) {
                settings.recordScore(*score);
            }
        }
    }
    return settings;
}

bool DesktopSettings::save(const std::filesystem::path& file) const {
    const nlohmann::json json{{"window", {{"width", windowWidth}, {"height", windowHeight}}},
                              {"scores", scores}};
    // The folder has to exist before the file is written; if it cannot be made, nothing is written
    // and the result is false.
    return engine::Files::createFolder(file.parent_path()) &&
           engine::Files::writeText(file, json.dump(2) + "\n");
}

std::filesystem::path DesktopSettings::defaultFile() {
    return engine::Paths::userDataDir() / "desktop.json";
}

bool DesktopSettings::recordScore(int score) {
    // The game hands over its best again in every run; one best is one row.
    if (std::find(scores.begin(), scores.end(), score) != scores.end()) {
        return false;
    }
    // Finds the first smaller score: 50 into 90, 70, 40 goes to index 2. An index of KeptScores
    // means the list is full and holds nothing smaller.
    const auto at = std::upper_bound(scores.begin(), scores.end(), score, std::greater<>());
    if (at - scores.begin() >= static_cast<std::ptrdiff_t>(KeptScores)) {
        return false;
    }
    scores.insert(at, score);
    // Inserting into a full list makes it one too long, and the lowest score, at the end, drops
    // out.
    if (scores.size() > KeptScores) {
        scores.pop_back();
    }
    return true;
}

} // namespace orbtangle
