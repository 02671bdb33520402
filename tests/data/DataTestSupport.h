#pragma once
#include "data/GameData.h"
#include "data/PhoneBridge.h"
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/io/Prefs.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace datatest {

// Names parameterised cases after their `name` member.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

class MockBridge : public engine::Object, public data::PhoneBridge {
  public:
    MOCK_METHOD(void, SubmitScoreAuto, (int leaderId), (override));
    MOCK_METHOD(void, ShowLeaderBoard, (), (override));
    MOCK_METHOD(void, ShowMoreGame, (), (override));
    MOCK_METHOD(void, HideAd, (), (override));
    MOCK_METHOD(void, ShowAd, (), (override));
    MOCK_METHOD(void, ShowInterstitial, (), (override));
    MOCK_METHOD(void, TostMessage, (const std::string& msg), (override));
    MOCK_METHOD(void, ShowWindows, (const std::string& title, const std::string& content), (override));
    MOCK_METHOD(void, OpenStoreApp, (const std::string& appId), (override));
    MOCK_METHOD(void, GetNetWorkState, (), (override));
    MOCK_METHOD(void, RequestGameData, (), (override));
    MOCK_METHOD(void, SaveLeveStarAndScore,
                (int score, const std::string& stardata, const std::string& scoredata), (override));
    MOCK_METHOD(void, RequestSeed, (bool daily), (override));
    MOCK_METHOD(void, SubmitRankedGame, (const data::FinishedGame& game), (override));
};

// 5 March, 10:00:00: GetTimes() gives 8244000.
inline constexpr engine::LocalDateTime FifthOfMarch{2024, 3, 5, 10, 0, 0, 65, 2};
inline constexpr int FifthOfMarchTimes = 8244000;

// A fresh game-data singleton on a preference store of its own in a temporary folder, with the
// calendar pinned. Stored values are checked by reading the file back in a new store object.
class GameDataTest : public ::testing::Test {
  protected:
    GameDataTest() {
        store = std::make_unique<engine::Prefs>(prefsFile());
        savedDebug = data::GameData::IsDebug;
        data::GameData::IsDebug = false;
        data::GameData::resetInstance();
        data::GameData::usePrefs(store.get());
        engine::Calendar::pin(FifthOfMarch);
    }
    ~GameDataTest() override {
        engine::Calendar::pin(std::nullopt);
        data::GameData::usePrefs(nullptr);
        data::GameData::IsDebug = savedDebug;
        data::GameData::resetInstance();
        store.reset();
    }

    data::GameData& data() { return data::GameData::getInstance(); }
    std::filesystem::path prefsFile() const { return folder / "prefs.json"; }

    // The start-up the stage runs: configuration, then the saved data.
    void startUp() {
        data().InitAry({1080, 1920});
        data().InitGameData();
    }
    // A later process: a new singleton and new class-wide values on the same file.
    void restart() {
        data::GameData::resetInstance();
        reopenStore();
        startUp();
    }
    void reopenStore() {
        data::GameData::usePrefs(nullptr);
        store = std::make_unique<engine::Prefs>(prefsFile());
        data::GameData::usePrefs(store.get());
    }
    // What is on disk, read by a store object of its own.
    std::unique_ptr<engine::Prefs> onDisk() const { return std::make_unique<engine::Prefs>(prefsFile()); }

    engine::Prefs& prefs() { return *store; }

    testsupport::ScratchFolder temp;
    std::filesystem::path folder = temp.path();
    std::unique_ptr<engine::Prefs> store;
    bool savedDebug = false;
};

} // namespace datatest
