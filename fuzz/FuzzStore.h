#pragma once
#include "data/GameData.h"
#include "engine/io/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzzing {

// The game data on a store of its own, emptied for every input so that each run stands alone.
// The store lives in memory-backed /dev/shm where there is one: every change is written through.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        auto made = base / ("orbtangle-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return made;
    }();
    return folder;
}

inline GameData& freshGameData() {
    static engine::Prefs store(scratchFolder() / "prefs.json");
    store.deleteAll();
    GameData::resetInstance();
    GameData::usePrefs(&store);
    GameData& data = GameData::getInstance();
    data.InitAry({1080, 1920});
    return data;
}

} // namespace fuzzing
