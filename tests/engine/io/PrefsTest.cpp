#include "engine/io/Prefs.h"
#include "engine/Log.h"
#include "engine/io/Files.h"
#include "tests/engine/io/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/time.h>

namespace engine {
namespace {

using ::testing::HasSubstr;

std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(PrefsTest, ValuesReadBackThroughAFreshStore) {
    iotest::TempFolder folder;
    auto file = folder / "nested" / "prefs.json";
    Prefs written(file);
    written.setInt("HIGHSCORES_0", 1200);
    written.setInt("lowest", std::numeric_limits<std::int32_t>::min());
    written.setInt("highest", std::numeric_limits<std::int32_t>::max());
    written.setString("levelStarString", "3|3|2|0|0|0");
    written.setString("empty", "");
    written.setString("PhoneName", "Mia's \"phone\" \\ \n\t Größe ✓");
    written.setString("key with \"quotes\"", "v");
    written.setString("nul", std::string("a\0b", 3));

    Prefs reread(file);

    EXPECT_EQ(reread.keys(), written.keys());
    EXPECT_EQ(reread.keys().size(), 8u);
    EXPECT_EQ(reread.getInt("HIGHSCORES_0"), 1200);
    EXPECT_EQ(reread.getString("PhoneName"), "Mia's \"phone\" \\ \n\t Größe ✓");
}

TEST(PrefsTest, EachKeyHoldsOneTypeAndTheOtherReadsAsDefault) {
    iotest::TempFolder folder;
    Prefs prefs(folder / "prefs.json");
    prefs.setInt("number", 7);
    prefs.setString("text", "7");
    prefs.setInt("changed", 1);
    prefs.setString("changed", "now a string");

    EXPECT_EQ(prefs.getString("number", "dflt"), "dflt");
    EXPECT_EQ(prefs.getInt("text", -1), -1);
    EXPECT_EQ(prefs.getInt("changed", -1), -1);
    EXPECT_EQ(prefs.getString("changed"), "now a string");
    EXPECT_EQ(prefs.getInt("absent", 5), 5);
    EXPECT_EQ(prefs.getString("absent", "x"), "x");
    EXPECT_EQ(Prefs(folder / "prefs.json").keys(), prefs.keys());
}

TEST(PrefsTest, DeletionsPersist) {
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    prefs.setInt("a", 1);
    prefs.setString("b", "2");
    prefs.deleteKey("a");

    EXPECT_FALSE(Prefs(file).hasKey("a"));
    EXPECT_TRUE(Prefs(file).hasKey("b"));

    prefs.deleteAll();
    EXPECT_TRUE(Prefs(file).keys().empty());
}

TEST(PrefsTest, InvalidUtf8IsStoredAsItReadsBack) {
    iotest::TempFolder folder;
    Prefs prefs(folder / "prefs.json");
    prefs.setString("name", "a\xff"
                            "b");

    EXPECT_EQ(prefs.getString("name"), "a\xEF\xBF\xBD"
                                       "b");
    EXPECT_EQ(Prefs(folder / "prefs.json").getString("name"), "a\xEF\xBF\xBD"
                                                              "b");
}

TEST(PrefsTest, UnusableFileStartsEmptyIsKeptAsideAndLogged) {
    for (std::string contents :
         {"garbage", "{\"a\": 1", "", "[1, 2]", "{\"a\": 1.5}", "{\"a\": 4294967296}", "{\"a\": -2147483649}",
          "{\"a\": [1]}", "{\"a\": true}", "{\"a\": null}", "\xff\xfe{}"}) {
        SCOPED_TRACE(contents);
        iotest::TempFolder folder;
        auto file = folder / "prefs.json";
        ASSERT_TRUE(Files::writeText(file, contents));
        LogCapture log;

        Prefs prefs(file);

        EXPECT_TRUE(prefs.keys().empty());
        auto aside = setAsideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Files::readText(aside[0]), contents);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(file.string()));
        EXPECT_THAT(log.lines()[0], HasSubstr(aside[0].filename().string()));

        prefs.setInt("fresh", 1);
        EXPECT_EQ(Prefs(file).getInt("fresh"), 1);
    }
}

TEST(PrefsTest, SecondBadFileGetsItsOwnAsideName) {
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    for (const char* bad : {"first bad", "second bad"}) {
        ASSERT_TRUE(Files::writeText(file, bad));
        Prefs prefs(file);
    }
    auto aside = setAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept{*Files::readText(aside[0]), *Files::readText(aside[1])};
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre("first bad", "second bad"));
}

TEST(PrefsTest, LeftoverTemporaryFromACrashIsIgnored) {
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    Prefs(file).setInt("HIGHSCORES_0", 900);
    ASSERT_TRUE(Files::writeText(folder / "prefs.json.tmp4242", "{\"HIGHSCORES_0\": 9"));
    LogCapture log;

    Prefs prefs(file);
    EXPECT_EQ(prefs.getInt("HIGHSCORES_0"), 900);
    prefs.setInt("GemNum", 5);

    Prefs reread(file);
    EXPECT_EQ(reread.getInt("HIGHSCORES_0"), 900);
    EXPECT_EQ(reread.getInt("GemNum"), 5);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PrefsTest, UnwritableFolderKeepsValuesForTheRunAndLogs) {
    iotest::TempFolder folder;
    ASSERT_TRUE(Files::writeText(folder / "occupied", "a file, not a folder"));
    LogCapture log;
    Prefs prefs(folder / "occupied" / "prefs.json");

    prefs.setInt("logTime", 3);

    EXPECT_EQ(prefs.getInt("logTime"), 3);
    EXPECT_TRUE(log.contains("Prefs: could not write"));
}

TEST(PrefsCoalescedTest, ChangesReachTheFileTogetherAtTheFlush) {
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    prefs.setInt("kept", 1);
    prefs.setInt("dropped", 2);
    prefs.coalesceWrites(true);

    prefs.setInt("kept", 10);
    prefs.setString("added", "new");
    prefs.deleteKey("dropped");
    EXPECT_EQ(Prefs(file).getInt("kept"), 1);
    EXPECT_TRUE(Prefs(file).hasKey("dropped"));
    EXPECT_FALSE(Prefs(file).hasKey("added"));

    prefs.flush();
    Prefs reread(file);
    EXPECT_EQ(reread.keys(), prefs.keys());
    EXPECT_EQ(reread.getInt("kept"), 10);
}

TEST(PrefsCoalescedTest, AFlushWithNothingChangedLeavesTheFileAlone) {
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    prefs.coalesceWrites(true);
    prefs.setInt("a", 1);
    prefs.flush();
    ASSERT_TRUE(Files::writeText(file, "{\"a\": 2}"));

    prefs.flush();

    EXPECT_EQ(Prefs(file).getInt("a"), 2);
}

TEST(PrefsCoalescedTest, PendingChangesAreWrittenWhenCoalescingEndsOrTheStoreGoes) {
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    {
        Prefs prefs(file);
        prefs.coalesceWrites(true);
        prefs.setInt("a", 1);
        prefs.coalesceWrites(false);
        EXPECT_EQ(Prefs(file).getInt("a"), 1);
        prefs.setInt("b", 2);
        EXPECT_EQ(Prefs(file).getInt("b"), 2);
        prefs.coalesceWrites(true);
        prefs.setInt("c", 3);
    }
    EXPECT_EQ(Prefs(file).getInt("c"), 3);
}

TEST(PrefsCrashTest, AKillLosesOnlyWhatWasNotFlushed) {
    GTEST_FLAG_SET(death_test_style, "fast");
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    auto frames = [&file] {
        Prefs prefs(file);
        prefs.coalesceWrites(true);
        prefs.setInt("frame", 1);
        prefs.setString("seen", "first");
        prefs.flush();
        prefs.setInt("frame", 2);
        prefs.setString("seen", "second");
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(frames(), ::testing::KilledBySignal(SIGKILL), "");

    Prefs reread(file);
    EXPECT_EQ(reread.getInt("frame"), 1);
    EXPECT_EQ(reread.getString("seen"), "first");
}

constexpr std::size_t BlobSize = 256 * 1024;

// Rewrites the store in a loop until a timer kills the process, wherever it happens to be.
[[noreturn]] void rewriteUntilKilled(const std::filesystem::path& file, int afterMicroseconds) {
    Prefs prefs(file);
    itimerval timer{};
    timer.it_value.tv_usec = afterMicroseconds;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
    for (int round = 1;; ++round) {
        prefs.setString("blob", std::string(BlobSize, static_cast<char>('a' + round % 26)));
        prefs.setInt("round", round);
    }
}

TEST(PrefsCrashTest, KilledMidWriteLeavesAWholeStore) {
    // Forked, not re-run, so the dying child writes into this test's own folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    iotest::TempFolder folder;
    auto file = folder / "prefs.json";
    {
        Prefs first(file);
        first.setString("blob", std::string(BlobSize, 'a'));
        first.setInt("HIGHSCORES_0", 900);
    }
    // Many kill moments, spaced unevenly against the rewrite rounds, so some land inside a write.
    for (int afterMicroseconds = 2000; afterMicroseconds < 60000; afterMicroseconds += 2300) {
        SCOPED_TRACE(afterMicroseconds);
        EXPECT_EXIT(rewriteUntilKilled(file, afterMicroseconds), ::testing::KilledBySignal(SIGALRM), "");

        LogCapture log;
        Prefs reread(file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(reread.getInt("HIGHSCORES_0"), 900);
        auto blob = reread.getString("blob");
        ASSERT_EQ(blob.size(), BlobSize);
        EXPECT_EQ(static_cast<std::size_t>(std::count(blob.begin(), blob.end(), blob[0])), BlobSize);
    }
}

} // namespace
} // namespace engine
