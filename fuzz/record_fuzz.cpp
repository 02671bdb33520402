// Level record and hint strings, from the store or restored from the server: read into the game's
// lists, which stay at least the level count long and hold no negative value.
#include "data/LevelConfig.h"
#include "data/RecordString.h"
#include "data/publicMethods.h"
#include "fuzz/FuzzStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using data::GameData;
using data::LevelConfig;
using data::publicMethods;
using data::RecordString;

namespace {

void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool sound(const std::vector<int>& list) {
    return list.size() >= static_cast<std::size_t>(LevelConfig::min_level) &&
           std::all_of(list.begin(), list.end(), [](int v) { return v >= 0; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameData& game = fuzzing::freshGameData();

    std::vector<int> counts;
    for (std::string_view field : RecordString::split(text)) {
        counts.push_back(RecordString::readCount(field).value_or(0));
    }
    check(std::all_of(counts.begin(), counts.end(), [](int v) { return v >= 0; }),
          "counts are never negative");
    const auto joined = RecordString::split(RecordString::join(counts, counts.size()));
    check(joined.size() == std::max<std::size_t>(counts.size(), 1),
          "joined counts split into as many fields");

    const int unlock = publicMethods::GetUnlockLevel(text);
    check(unlock == -1 || (unlock >= 2 && static_cast<std::size_t>(unlock) <= counts.size() + 1),
          "the unlocked level lies within the fields");

    game.InitLevelAry(text, "star");
    game.InitLevelAry(text, "score");
    game.InitHintAry(text);
    // A restored string: read again, and saved in clean form when it is a record.
    game.LoadGameData(0, "score", text);
    const std::string stored = publicMethods::ReadStringPrefs("levelScoreString", "");
    const auto saved = RecordString::split(stored);
    check(saved.size() == 1 ||
              std::all_of(saved.begin(), saved.end(),
                          [](std::string_view field) { return RecordString::readCount(field); }),
          "a saved record holds only counts");
    check(sound(game.levelStarAry) && sound(game.levelScoreAry), "level lists are whole and not negative");
    check(std::all_of(game.HintArr.begin(), game.HintArr.end(), [](int v) { return v >= 0; }),
          "hint counters are not negative");
    return 0;
}
