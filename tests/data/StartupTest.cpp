/*
 * Checks what the game data holds after start-up: the defaults of an empty store, the
 * configuration installed on top, values read back from a saved store, and what damaged or odd
 * stored values turn into. A test seeds the store through prefs(), or writes the store file by
 * hand and reopens it, then calls startUp() and compares data() and the static fields of
 * GameConfig and LevelConfig. Seeding comes before startUp(), which is where stored values are
 * taken over. onDisk() serves where a value must have reached the store too, and restart() is a
 * further launch over the same store.
 */
#include "core/display/ScreenAdaptation.h"
#include "core/utils/CoordinateSystem.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/LevelConfig.h"
#include "tests/data/DataTestSupport.h"

#include <climits>
#include <fstream>
#include <vector>

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::LevelConfig;

namespace datatest {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::SizeIs;

TEST_F(GameDataTest, FirstRunWithAnEmptyStoreGivesEveryDefault) {
    startUp();

    EXPECT_EQ(data().web_config_version, 1);
    EXPECT_EQ(data().InterAd_rate, 5);
    EXPECT_EQ(data().IAd_Show, 1);
    EXPECT_EQ(data().update_time_cha, 1);
    EXPECT_EQ(data().local_config_version, 0);
    EXPECT_EQ(data().activate_bool, 0);
    // The launch counter is 1 and not 0 because start-up counts itself: nothing stored, plus this
    // launch. The next check makes sure the new count was written out as well.
    EXPECT_EQ(data().logTime, 1);
    EXPECT_EQ(onDisk()->getInt("logTime"), 1);
    EXPECT_EQ(LevelConfig::unlock_level, 1);
    EXPECT_EQ(LevelConfig::current_level, 1);
    EXPECT_EQ(LevelConfig::before_level, -1);
    // Size and content are checked apart because Each(0) also passes on an empty array.
    EXPECT_THAT(data().levelStarAry, SizeIs(20));
    EXPECT_THAT(data().levelStarAry, Each(0));
    EXPECT_THAT(data().levelScoreAry, SizeIs(20));
    EXPECT_THAT(data().levelScoreAry, Each(0));
    // A single hint counter that starts at 2, the same value HintTest expects for strings that
    // give no usable count.
    EXPECT_THAT(data().HintArr, ElementsAre(2));
    EXPECT_EQ(GameConfig::GEMNUM, 0);
    EXPECT_EQ(data().ServerHost, Constant::GameServerHost);
    EXPECT_TRUE(data().sound);
    EXPECT_TRUE(data().music);
}

// Pins the values start-up installs without anything in the store. LeaderNum is 1 and the
// per-leaderboard arrays hold one entry each; ElementsAre fails on a wrong length as well as on a
// wrong value.
TEST_F(GameDataTest, ConfigurationInstalledAtStartUp) {
    startUp();

    EXPECT_EQ(data().LeaderNum, 1);
    EXPECT_THAT(data().HighscoreType, ElementsAre(0));
    EXPECT_EQ(data().levelMode_Index, 0);
    EXPECT_EQ(data().scoreMode_Index, 0);
    EXPECT_THAT(data().HIGHSCORE, ElementsAre(0));
    EXPECT_THAT(data().SubmitHighScore, ElementsAre(0));
    EXPECT_THAT(data().CanSubmitToServer, ElementsAre(false));
    EXPECT_THAT(data().leaderboardID, ElementsAre("com.Pomewick.Orbtangle.leader"));
    EXPECT_EQ(data().ScreenMode, Constant::PORTRAIR);
    EXPECT_EQ(GameConfig::Platform, Constant::ANDROID);
    EXPECT_EQ(GameConfig::SaveServiceType, Constant::SAVE_HIGHMODE);
    EXPECT_EQ(data().ScreenAlign, Constant::SCREENALIGNLEFT);
    EXPECT_EQ(data().LeaderBoardType, "google");
    EXPECT_EQ(data().ConfigFilePath, "GameConfig/Larkhollow/");
    EXPECT_EQ(data().ImagesFilePath, "GameConfig/Larkhollow/");
    EXPECT_EQ(data().config_json_name, "levels.txt");
    EXPECT_EQ(data().appId, 53);
    EXPECT_FALSE(data().needloadWeb_Config);
    EXPECT_EQ(data().ScreenWidth, 1080);
    EXPECT_EQ(data().ScreeHeight, 1920);
    EXPECT_EQ(data().PhoneRatio, "1080x1920");
    // Asserted, not expected, because the next line dereferences list(), which needs the value to
    // be a list.
    ASSERT_TRUE(GameConfig::levelList.isList());
    EXPECT_TRUE(GameConfig::levelList.list()->empty());
    // Stops the test on an empty map, since the next line indexes map[0].
    ASSERT_THAT(LevelConfig::map, SizeIs(1));
    EXPECT_THAT(LevelConfig::map[0], SizeIs(16));

    using Corvel::Core::Utils::CoordinateSystem;
    // The engine sizes are the flash sizes divided by 100: 480 becomes 4.8 and 800 becomes 8.
    EXPECT_FLOAT_EQ(CoordinateSystem::Flash_DesignWidth, 480);
    EXPECT_FLOAT_EQ(CoordinateSystem::Flash_DesignHeight, 800);
    EXPECT_FLOAT_EQ(CoordinateSystem::Flash_Clip_width, 480);
    EXPECT_FLOAT_EQ(CoordinateSystem::Flash_Clip_height, 800);
    EXPECT_FLOAT_EQ(CoordinateSystem::Engine_DesignWidth, 4.8f);
    EXPECT_FLOAT_EQ(CoordinateSystem::Engine_DesignHeight, 8);
    EXPECT_FLOAT_EQ(CoordinateSystem::Engine_Clip_Width, 4.8f);
    EXPECT_FLOAT_EQ(CoordinateSystem::Engine_Clip_Height, 8);

    using Corvel::Core::Display::ScreenAdaptation;
    EXPECT_FLOAT_EQ(ScreenAdaptation::width, 480);
    EXPECT_FLOAT_EQ(ScreenAdaptation::height, 800);
    EXPECT_FLOAT_EQ(ScreenAdaptation::min_width, 480);
    EXPECT_FLOAT_EQ(ScreenAdaptation::min_height, 800);
    EXPECT_FLOAT_EQ(ScreenAdaptation::min_main_ad_width, 480);
    EXPECT_FLOAT_EQ(ScreenAdaptation::min_main_ad_height, 800);
    // Both ratios equal the width over the height checked above: 480 / 800 = 0.6.
    EXPECT_FLOAT_EQ(ScreenAdaptation::maxRatio, 0.6f);
    EXPECT_FLOAT_EQ(ScreenAdaptation::MainAdShowRatio, 0.6f);
}

// There is no startUp() here, so these are the values the fields are created with. Start-up has to
// overwrite several of them: scoreMode_Index goes from 1 to 0, appId from 0 to 53 and
// LeaderBoardType from "Tern" to "google". If both sides were equal,
// ConfigurationInstalledAtStartUp could pass without any installation.
TEST_F(GameDataTest, DefaultsBeforeConfigurationDifferFromInstalledOnes) {
    EXPECT_EQ(data().scoreMode_Index, 1);
    EXPECT_EQ(data().LeaderBoardType, "Tern");
    EXPECT_EQ(data().ImagesFilePath, "GameImages/Larkhollow/");
    EXPECT_EQ(data().appId, 0);
    EXPECT_EQ(data().ScreenMode, 0);
    EXPECT_EQ(data().NetAvailable, 0);
    EXPECT_EQ(GameConfig::Platform, 1);
    EXPECT_EQ(GameConfig::SaveServiceType, 1);
    EXPECT_TRUE(GameConfig::levelList.isEmpty());
}

// One startUp() and two restart() calls make three launches, so the count goes 1, 2, 3. That works
// only if each start reads the count the one before it stored.
TEST_F(GameDataTest, EveryStartCountsALaunch) {
    startUp();
    restart();
    restart();

    EXPECT_EQ(data().logTime, 3);
    EXPECT_EQ(onDisk()->getInt("logTime"), 3);
}

// Some keys are spelled differently from the fields they fill: "activate" goes to activate_bool,
// "GemNum" to GameConfig::GEMNUM and "PhoneName" to Phone_Name. Changing a key would leave values
// saved under the old spelling unread. The stored 4, 7, 1 and 12 differ from the first-run
// defaults 0, 1, 0 and 0, so a default cannot pass for them.
TEST_F(GameDataTest, SavedValuesComeBack) {
    prefs().setInt("local_config_version", 4);
    prefs().setInt("web_config_version", 7);
    prefs().setInt("activate", 1);
    prefs().setInt("GemNum", 12);
    prefs().setInt("Rated", 1);
    prefs().setInt("tuijian_Rate", 6);
    prefs().setString("PhoneName", "Pixel");
    prefs().setString("UserEmails", "ann@example.org");
    prefs().setString("tujian_appId", "com.example.tui");
    prefs().setString("ServerHost", "http://192.0.2.7/");

    startUp();

    EXPECT_EQ(data().local_config_version, 4);
    EXPECT_EQ(data().web_config_version, 7);
    EXPECT_EQ(data().activate_bool, 1);
    EXPECT_EQ(GameConfig::GEMNUM, 12);
    EXPECT_EQ(data().Rated, 1);
    EXPECT_EQ(data().tuijian_Rate, 6);
    EXPECT_EQ(data().Phone_Name, "Pixel");
    EXPECT_EQ(data().UserEmails, "ann@example.org");
    EXPECT_EQ(data().tujian_appId, "com.example.tui");
    EXPECT_EQ(data().ServerHost, "http://192.0.2.7/");
}

// The field is filled before startUp(), and that value wins over the stored one.
// SavedValuesComeBack covers the other side, where the test sets no field beforehand and the
// stored value is taken.
TEST_F(GameDataTest, NamesAlreadyKnownAreNotReplacedFromTheStore) {
    prefs().setString("UserEmails", "old@example.org");
    data().UserEmails = "host@example.org";

    startUp();

    EXPECT_EQ(data().UserEmails, "host@example.org");
}

// What an integer or string key that does not hold what it should becomes at start-up.
struct BadStoredValue {
    const char* name;
    const char* key;
    // Holds a number or a text, so that a row can also put text under a key meant for an integer.
    engine::Prefs::Value stored;
    // A member pointer names the field without tying the row to one GameData instance; the test
    // applies it to the current data.
    int GameData::*field;
    int expected;
};

// GoogleTest finds this function by the argument's type when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadStoredValue& c, std::ostream* out) {
    *out << c.name;
}

class BadStoredValueTest : public GameDataTest, public ::testing::WithParamInterface<BadStoredValue> {};

// Two rows expect something other than the default: the text "6" reads as 6, and a launch count of
// INT_MAX stays as it is.
TEST_P(BadStoredValueTest, ReadsAsTheDefault) {
    const auto& c = GetParam();
    // get_if returns null when the row holds another type, which leads to the text branch;
    // std::get there throws if the row holds no string either.
    if (const auto* number = std::get_if<std::int32_t>(&c.stored)) {
        prefs().setInt(c.key, *number);
    } else {
        prefs().setString(c.key, std::get<std::string>(c.stored));
    }

    startUp();

    EXPECT_EQ(data().*c.field, c.expected);
}

// Zero or a negative number under these keys gives the default, so -3 becomes 5 and a version of 0
// becomes 1. Text is accepted if it is a usable number: "6" gives 6, while "-2" ends at 5 just as
// a stored negative does. The launch count has to stop at INT_MAX, because adding one more would
// overflow a signed int.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadStoredValueTest,
    ::testing::Values(
        BadStoredValue{"ZeroVersion", "web_config_version", 0, &GameData::web_config_version, 1},
        BadStoredValue{"NegativeRate", "InterAd_rate", -3, &GameData::InterAd_rate, 5},
        BadStoredValue{"ZeroAdvertSwitch", "IAdShow", 0, &GameData::IAd_Show, 1},
        BadStoredValue{"TextInIntegerKey", "web_config_version", std::string("garbage"),
                       &GameData::web_config_version, 1},
        BadStoredValue{"NumberAsText", "web_config_version", std::string("6"), &GameData::web_config_version,
                       6},
        BadStoredValue{"NegativeAsText", "InterAd_rate", std::string("-2"), &GameData::InterAd_rate, 5},
        BadStoredValue{"LaunchCountAtTheLimit", "logTime", INT_MAX, &GameData::logTime, INT_MAX}),
    CaseName{});

// The text starts with digits, yet the result is 0 and not 12: the whole text has to be a number.
TEST_F(GameDataTest, GemsStoredAsGarbageCountAsNone) {
    prefs().setString("GemNum", "12 gems");

    startUp();

    EXPECT_EQ(GameConfig::GEMNUM, 0);
}

TEST_F(GameDataTest, AStoredServerAddressThatIsNoAddressFallsBackToTheBuiltInOne) {
    prefs().setString("ServerHost", "not an address");

    startUp();

    EXPECT_EQ(data().ServerHost, Constant::GameServerHost);
}

// The text breaks off inside a string. Nothing is salvaged from it, not even the complete
// "logTime": 4 in front, so the count is 1 and not 5.
TEST_F(GameDataTest, ATruncatedStoreFileStillStartsWithDefaults) {
    {
        // The inner block closes the stream and so flushes the file before the store is opened
        // again.
        std::ofstream file(prefsFile(), std::ios::trunc);
        file << R"({"logTime": 4, "levelStarString": "3|3|2|0)";
    }
    // The file was changed behind the open store, so the store must be reopened for start-up to
    // see the new content.
    reopenStore();

    startUp();

    EXPECT_EQ(data().logTime, 1);
    EXPECT_EQ(LevelConfig::unlock_level, 1);
    EXPECT_THAT(data().levelStarAry, Each(0));
}

// Odd values beside the progress, as an editor or an older build may leave them: the progress
// is all there at the next start, and so it stays after the next save.
TEST_F(GameDataTest, OddValuesInTheStoreFileCostNoProgress) {
    {
        std::ofstream file(prefsFile(), std::ios::trunc);
        file << R"({"HIGHSCORES_0": 123456.0, "levelStarString": "3|3|2|0|0|0", "music": true,)"
             << R"( "GemNum": null, "PhoneName": "Mia\ud800", "logTime": 99999999999})";
    }
    reopenStore();

    startUp();
    // Saves between the two starts, so the checks below see what outlived a write and not just the
    // first read.
    data().SaveGemNum(false);
    restart();

    EXPECT_EQ(data().getHighScore(0), 123456);
    // The stars 3|3|2 cover levels 1 to 3 and the fourth has none, so level 4 is the furthest one
    // unlocked.
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(data().Phone_Name, "Mia\xEF\xBF\xBD");
    // 99999999999 does not fit an int and counts as nothing stored, so the two starts give 1 and
    // then 2.
    EXPECT_EQ(data().logTime, 2);
}

// The host's address comes without a final slash and is used with one.
TEST_F(GameDataTest, TheHostsServerAddressReplacesTheBuiltInDefault) {
    Constant::setGameServerHost("http://198.51.100.4");
    startUp();
    // The result is copied and the override undone before the check, because the address is static
    // state that would carry over into later tests.
    const std::string used = data().ServerHost;
    Constant::resetGameServerHost();

    EXPECT_EQ(used, "http://198.51.100.4/");
}

// A server the game saved (from a host message) stands in for the built-in one on later starts,
// but never for one the host was given.
TEST_F(GameDataTest, TheHostsServerAddressWinsOverASavedOne) {
    prefs().setString("ServerHost", "http://203.0.113.9/");
    startUp();
    const std::string withoutHost = data().ServerHost;
    Constant::setGameServerHost("http://198.51.100.4");
    // A second start over the same store: the saved address is still there, but the host's is
    // preferred.
    restart();
    const std::string withHost = data().ServerHost;
    Constant::resetGameServerHost();

    EXPECT_EQ(withoutHost, "http://203.0.113.9/");
    EXPECT_EQ(withHost, "http://198.51.100.4/");
}

TEST_F(GameDataTest, TheHostsFileServiceServesTextsAndImages) {
    // Has to be copied before the setter overwrites it, as it is what gets put back at the end.
    const std::string builtIn = Constant::TxtServiceHost;
    Constant::setFileServiceHost("http://198.51.100.4:9000/files/");
    const std::string texts = Constant::TxtServiceHost;
    const std::string images = Constant::ImageServiceHost;
    Constant::setFileServiceHost(builtIn);

    EXPECT_EQ(texts, "http://198.51.100.4:9000/files/");
    EXPECT_EQ(images, "http://198.51.100.4:9000/files/");
}

TEST_F(GameDataTest, DebugSwitchGivesNetworkAndGemsForTryingThingsOut) {
    // The switch is set before the instance is made anew, so that the new GameData is created with
    // it on.
    GameData::IsDebug = true;
    GameData::resetInstance();

    startUp();

    EXPECT_EQ(data().NetAvailable, 1);
    EXPECT_EQ(data().earn_gem, 1);
    // An empty store gives 0 gems without the switch.
    EXPECT_EQ(GameConfig::GEMNUM, 10);
}

// Together with the next test this pins the limit: a gap of exactly 20000 counts as passed, 19999
// does not. A recorded sign-in turns LogSign to false and moves the stored time up to now.
TEST_F(GameDataTest, SignInIsRecordedOnceTheIntervalHasPassed) {
    prefs().setInt("LastTimes", FifthOfMarchTimes - 20000);

    startUp();

    EXPECT_FALSE(data().LogSign);
    EXPECT_EQ(onDisk()->getInt("LastTimes"), FifthOfMarchTimes);
}

TEST_F(GameDataTest, SignInWithinTheIntervalChangesNothing) {
    prefs().setInt("LastTimes", FifthOfMarchTimes - 19999);

    startUp();

    EXPECT_TRUE(data().LogSign);
    EXPECT_EQ(onDisk()->getInt("LastTimes"), FifthOfMarchTimes - 19999);
}

// The key must be absent altogether, so the switch also prevents a first time from being written.
TEST_F(GameDataTest, SignInIsSkippedWhenSwitchedOff) {
    data().check_sign = false;

    startUp();

    EXPECT_TRUE(data().LogSign);
    EXPECT_FALSE(onDisk()->hasKey("LastTimes"));
}

TEST_F(GameDataTest, SignInAfterANewYearBeganIsNotBlocked) {
    // The time is month * 2592000 + day * 86400 and carries no year. This one is 31104000 +
    // 2678400 = 33782400, while 5 March comes to 8208000 plus the time of day. The difference is
    // negative, so a plain test for 20000 seconds gone by would refuse the sign-in.
    prefs().setInt("LastTimes", 12 * 2592000 + 31 * 86400); // 31 December, midnight

    startUp();

    EXPECT_FALSE(data().LogSign);
}

struct HintCase {
    const char* name;
    const char* stored;
    int expected;
};

void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.name;
}

class HintTest : public GameDataTest, public ::testing::WithParamInterface<HintCase> {};

// Calls InitHintAry directly, without a start, so that only the given string decides the result.
TEST_P(HintTest, CountersFromTheHintString) {
    data().InitHintAry(GetParam().stored);

    EXPECT_THAT(data().HintArr, ElementsAre(GetParam().expected));
}

// The first field counts only when a second one follows: "7|3" gives 7, but "7" alone gives 2.
// Further fields change nothing, as there is one counter. A first field that is no number or is
// negative gives 2 as well.
INSTANTIATE_TEST_SUITE_P(Strings, HintTest,
                         ::testing::Values(HintCase{"Empty", "", 2}, HintCase{"OneField", "7", 2},
                                           HintCase{"TwoFields", "7|3", 7},
                                           HintCase{"MoreFieldsThanCounters", "5|1|1|1", 5},
                                           HintCase{"DamagedField", "x|3", 2},
                                           HintCase{"NegativeField", "-4|3", 2}),
                         CaseName{});

} // namespace
} // namespace datatest
