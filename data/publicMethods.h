#pragma once
#include "engine/Random.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Prefs;
}

namespace data {

// Preference store access, the coarse clock and random helpers.
class publicMethods {
  public:
    // The store every read and write goes to: engine::Prefs::shared() unless one was given.
    static engine::Prefs& prefs();
    // Tests and the host hand in their own store; null goes back to the shared one.
    static void usePrefs(engine::Prefs* store);

    // The stored integer when it is above 0, else defaultValue.
    static int ReadIntPrefs(std::string_view key, int defaultValue);
    static void SaveIntPrefs(std::string_view Key, int Value);
    // The stored string unless it is absent or empty, else defaultValue.
    static std::string ReadStringPrefs(std::string_view key, std::string_view defaultValue);
    static void SaveStringPrefs(std::string_view Key, std::string_view Value);
    // An integer key read as it stands (absent: 0). A key that holds the number as text, as an
    // older or hand-edited store may, still gives the number; any other text gives 0.
    static int readStoredInt(std::string_view key);

    // second + minute * 60 + hour * 3600 + day * 86400 + month * 2592000 of the local time.
    static int GetTimes();
    // Whether `interval` GetTimes seconds have passed since `lastTimes`. GetTimes ignores the year,
    // so a stored time later than now (a new year began, or the clock was set back) counts as
    // passed instead of blocking the interval for up to a year.
    static bool intervalPassed(int lastTimes, int interval);
    static void SaveEarnTime();
    static bool CheckEarnTime();

    // (Position of the last level record field >= 1) + 2, or -1 when there is none.
    static int GetUnlockLevel(std::string_view Data);

    // Uniform in [min, max), max excluded.
    static int getRandom(int min, int max) { return engine::Random::shared().range(min, max); }

    // The elements of TmpAry in random order; TmpAry is left empty.
    template <class T> static std::vector<T> RandomArray(std::vector<T>& TmpAry) {
        std::vector<T> shuffled;
        shuffled.reserve(TmpAry.size());
        while (!TmpAry.empty()) {
            const auto picked = TmpAry.begin() + getRandom(0, static_cast<int>(TmpAry.size()));
            shuffled.push_back(std::move(*picked));
            TmpAry.erase(picked);
        }
        return shuffled;
    }

    template <class T> static std::vector<T> concat(const std::vector<T>& arr1, const std::vector<T>& arr2) {
        std::vector<T> joined = arr1;
        joined.insert(joined.end(), arr2.begin(), arr2.end());
        return joined;
    }
};

} // namespace data
