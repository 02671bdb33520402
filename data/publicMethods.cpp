/*
 * Reads and writes preferences through one replaceable store, and builds the earn timer and the
 * unlock calculation on top. Integer reads go through readStoredInt, which tolerates numbers kept
 * as text; ReadIntPrefs then replaces anything not above 0 with its default.
 */
#include "data/publicMethods.h"

#include "data/Constant.h"
#include "data/RecordString.h"
#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"

#include <algorithm>
#include <cstddef>
#include <variant>

namespace data {

namespace {

// Not owned: the store handed in must stay alive until usePrefs replaces it.
engine::Prefs* givenStore = nullptr;

} // namespace

engine::Prefs& publicMethods::prefs() {
    return givenStore ? *givenStore : engine::Prefs::shared();
}

void publicMethods::usePrefs(engine::Prefs* store) {
    givenStore = store;
}

int publicMethods::readStoredInt(std::string_view key) {
    const auto& entries = prefs().keys();
    const auto entry = entries.find(key);
    if (entry == entries.end()) {
        return 0;
    }
    if (const auto* number = std::get_if<std::int32_t>(&entry->second)) {
        return *number;
    }
    // Text goes through readCount, so "-4" gives 0 here, while a negative value stored as an
    // integer is returned unchanged above.
    return RecordString::readCount(std::get<std::string>(entry->second)).value_or(0);
}

int publicMethods::ReadIntPrefs(std::string_view key, int defaultValue) {
    const int stored = readStoredInt(key);
    return stored > 0 ? stored : defaultValue;
}

void publicMethods::SaveIntPrefs(std::string_view Key, int Value) {
    prefs().setInt(Key, Value);
}

std::string publicMethods::ReadStringPrefs(std::string_view key, std::string_view defaultValue) {
    std::string stored = prefs().getString(key);
    return stored.empty() ? std::string(defaultValue) : stored;
}

void publicMethods::SaveStringPrefs(std::string_view Key, std::string_view Value) {
    prefs().setString(Key, Value);
}

int publicMethods::GetTimes() {
    const engine::LocalDateTime now = engine::Calendar::now();
    // Month 12, day 31 at 23:59:59 gives 33868799, well within an int.
    return now.second + now.minute * 60 + now.hour * 3600 + now.day * 86400 + now.month * 2592000;
}

bool publicMethods::intervalPassed(int lastTimes, int interval) {
    const int now = GetTimes();
    // The subtraction is widened because a large negative lastTimes would overflow an int.
    return now < lastTimes || static_cast<long long>(now) - lastTimes >= interval;
}

void publicMethods::SaveEarnTime() {
    SaveIntPrefs("LastEarnTimes", GetTimes());
}

bool publicMethods::CheckEarnTime() {
    // With nothing saved the last time counts as 0, so the full GetTimes value is measured against
    // the interval.
    return intervalPassed(std::max(readStoredInt("LastEarnTimes"), 0), Constant::EarnTimes);
}

int publicMethods::GetUnlockLevel(std::string_view Data) {
    if (Data.empty()) {
        return -1;
    }
    int unlock = -1;
    const auto fields = RecordString::split(Data);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (RecordString::readCount(fields[i]).value_or(0) >= 1) {
            // Field i belongs to level i + 1, so the level after it is i + 2. Later fields
            // overwrite earlier ones and gaps do not matter: "1|0|2" gives 4.
            unlock = static_cast<int>(i) + 2;
        }
    }
    return unlock;
}

} // namespace data
