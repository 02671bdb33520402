#pragma once
#include "data/GameData.h"
#include "engine/io/Prefs.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>

namespace fuzzing {

// The game data on a store of its own, emptied for every input so that each run stands alone.
// The store lives in memory-backed /dev/shm where there is one: every change is written through.
inline const std::filesystem::path& scratchFolder() {
    static const testsupport::ScratchFolder folder("fuzz", std::filesystem::is_directory("/dev/shm")
                                                               ? std::filesystem::path("/dev/shm")
                                                               : std::filesystem::temp_directory_path());
    return folder.path();
}

inline data::GameData& freshGameData() {
    static engine::Prefs store(scratchFolder() / "prefs.json");
    store.deleteAll();
    data::GameData::resetInstance();
    data::GameData::usePrefs(&store);
    data::GameData& data = data::GameData::getInstance();
    data.InitAry({1080, 1920});
    return data;
}

} // namespace fuzzing
