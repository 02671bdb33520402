/*
 * Checks the key-value store mostly through the file it leaves behind: a test changes one Prefs,
 * then opens another on the same path to see what really reached the disk. By default a changed
 * value is written at once; with coalescing on, changes wait for a flush, for coalescing to end or
 * for the store's destruction. The loading tests separate a file that cannot be used as a whole,
 * which is moved aside, from one with single odd values, which loses just those keys. The crash
 * tests kill forked children and read what is left.
 */
#include "engine/io/Prefs.h"
#include "engine/Log.h"
#include "engine/io/Files.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/time.h>

namespace engine {
namespace {

using ::testing::HasSubstr;

// Finds the files a store has moved out of the way, by their name prefix. The paths come back in
// directory order, which is unspecified.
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
    testsupport::ScratchFolder folder;
    // The "nested" folder does not exist yet, so the first write has to create it.
    auto file = folder / "nested" / "prefs.json";
    Prefs written(file);
    written.setInt("HIGHSCORES_0", 1200);
    written.setInt("lowest", std::numeric_limits<std::int32_t>::min());
    written.setInt("highest", std::numeric_limits<std::int32_t>::max());
    written.setString("levelStarString", "3|3|2|0|0|0");
    written.setString("empty", "");
    written.setString("PhoneName", "Mia's \"phone\" \\ \n\t Größe ✓");
    written.setString("key with \"quotes\"", "v");
    // The explicit length keeps the NUL and the "b" after it; built from the bare literal, the
    // string would end at "a".
    written.setString("nul", std::string("a\0b", 3));

    Prefs reread(file);

    EXPECT_EQ(reread.keys(), written.keys());
    // Comparing the two stores alone would also pass if both had lost the same key, so the number
    // of keys is pinned as well.
    EXPECT_EQ(reread.keys().size(), 8u);
    EXPECT_EQ(reread.getInt("HIGHSCORES_0"), 1200);
    EXPECT_EQ(reread.getString("PhoneName"), "Mia's \"phone\" \\ \n\t Größe ✓");
}

TEST(PrefsTest, EachKeyHoldsOneTypeAndTheOtherReadsAsDefault) {
    testsupport::ScratchFolder folder;
    Prefs prefs(folder / "prefs.json");
    prefs.setInt("number", 7);
    prefs.setString("text", "7");
    prefs.setInt("changed", 1);
    // Setting the other type replaces the number under this key, so the integer read below falls
    // back to its default.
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
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    prefs.setInt("a", 1);
    prefs.setString("b", "2");
    prefs.deleteKey("a");

    // A temporary store is opened for each check, so the answer comes from the file and not from
    // the memory of prefs.
    EXPECT_FALSE(Prefs(file).hasKey("a"));
    EXPECT_TRUE(Prefs(file).hasKey("b"));

    prefs.deleteAll();
    EXPECT_TRUE(Prefs(file).keys().empty());
}

TEST(PrefsTest, InvalidUtf8IsStoredAsItReadsBack) {
    testsupport::ScratchFolder folder;
    Prefs prefs(folder / "prefs.json");
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    prefs.setString("name", "a\xff"
                            "b");

    // The bad byte is already U+FFFD (EF BF BD in UTF-8) in the store that set it, so a value does
    // not change between this run and the next.
    EXPECT_EQ(prefs.getString("name"), "a\xEF\xBF\xBD"
                                       "b");
    EXPECT_EQ(Prefs(folder / "prefs.json").getString("name"), "a\xEF\xBF\xBD"
                                                              "b");
}

TEST(PrefsTest, UnusableFileStartsEmptyIsKeptAsideAndLogged) {
    // Covers text that is not JSON, truncated or empty input, and valid JSON whose top level is
    // not an object. The last two entries hold a huge number followed by a syntax error: tolerance
    // for 1e400 as a value must not let broken JSON through.
    for (std::string contents : {"garbage", "{\"a\": 1", "", "[1, 2]", "\"a\"", "7", "\xff\xfe{}",
                                 "{\"a\": 1,}", "1e400", "{\"a\": 1e400e}", "{\"a\": 1e400 2}"}) {
        SCOPED_TRACE(contents);
        testsupport::ScratchFolder folder;
        auto file = folder / "prefs.json";
        ASSERT_TRUE(Files::writeText(file, contents));
        LogCapture log;

        Prefs prefs(file);

        EXPECT_TRUE(prefs.keys().empty());
        auto aside = setAsideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        // The file is kept byte for byte, so its contents could still be recovered by hand.
        EXPECT_EQ(Files::readText(aside[0]), contents);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr(file.string()));
        EXPECT_THAT(log.lines()[0], HasSubstr(aside[0].filename().string()));

        // After a bad load the store is not stuck: the original path takes new values again.
        prefs.setInt("fresh", 1);
        EXPECT_EQ(Prefs(file).getInt("fresh"), 1);
    }
}

// One store file and what loading it should give. The label also becomes the test's name, so it
// must be unique and made of letters, digits or underscores.
struct StoreCase {
    std::string label;
    std::string contents;
    Prefs::Entries survivors;
    // Keys named in the one log line about ignored values; none: no log line.
    std::vector<std::string> ignored{};
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// contents, some of which are not valid UTF-8.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.label;
}

// A file that is JSON keeps every usable key whatever its neighbours hold; the best score above
// all must never be lost to an odd value beside it.
class OddStoreValueTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(OddStoreValueTest, OnlyTheOddKeyIsLost) {
    const StoreCase& c = GetParam();
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    ASSERT_TRUE(Files::writeText(file, c.contents));
    // Must exist before the store is built, because the ignored keys are logged while loading.
    LogCapture log;

    Prefs prefs(file);

    EXPECT_EQ(prefs.keys(), c.survivors);
    EXPECT_TRUE(setAsideFiles(folder.path()).empty());
    if (c.ignored.empty()) {
        EXPECT_TRUE(log.lines().empty());
    } else {
        // All ignored keys share a single line, so a file with many odd values does not flood the
        // log.
        ASSERT_EQ(log.lines().size(), 1u);
        for (const auto& key : c.ignored) {
            // The quotes are part of the search; without them a key such as "a" would match almost
            // any text.
            EXPECT_THAT(log.lines()[0], HasSubstr("\"" + key + "\""));
        }
    }
    // What was read is what the next write keeps.
    prefs.setInt("logTime", 2);
    auto expected = c.survivors;
    // In IntegersOutOfRange and WholeNumberWithFourHundredDigits, logTime is itself an ignored
    // key, so there this also shows that setting it makes it usable again.
    expected.insert_or_assign("logTime", 2);
    EXPECT_EQ(Prefs(file).keys(), expected);
}

// U+FFFD, the replacement character, in UTF-8.
const std::string Fffd = "\xEF\xBF\xBD";

// A number survives if it is whole and fits 32 signed bits, however it is spelt: 1.2e5 loads as
// 120000, while 1.5, 4294967296 and -2147483649 (one below the minimum) are ignored. Bad text is
// repaired, not dropped: a lone surrogate escape becomes one U+FFFD, and raw invalid bytes become
// one each, so the encoded surrogate ED A0 80 gives three. Keys are repaired the same way. Text
// that merely looks like a huge number or an escape, inside a string or after an escaped
// backslash, must stay as it is.
INSTANTIATE_TEST_SUITE_P(
    Stores, OddStoreValueTest,
    ::testing::Values(
        StoreCase{"WholeFloat",
                  R"({"HIGHSCORES_0": 123456.0, "GemNum": 3})",
                  {{"HIGHSCORES_0", 123456}, {"GemNum", 3}}},
        StoreCase{"WholeFloatWithExponent",
                  R"({"HIGHSCORES_0": 1.2e5, "lowest": -2147483648.0})",
                  {{"HIGHSCORES_0", 120000}, {"lowest", std::numeric_limits<std::int32_t>::min()}}},
        StoreCase{
            "FractionalFloat", R"({"HIGHSCORES_0": 900, "Rated": 1.5})", {{"HIGHSCORES_0", 900}}, {"Rated"}},
        StoreCase{"Booleans",
                  R"({"music": true, "HIGHSCORES_0": 900, "sound": false})",
                  {{"HIGHSCORES_0", 900}},
                  {"music", "sound"}},
        StoreCase{
            "Null", R"({"HIGHSCORES_0": 900, "PhoneName": null})", {{"HIGHSCORES_0", 900}}, {"PhoneName"}},
        StoreCase{"IntegersOutOfRange",
                  R"({"logTime": 4294967296, "HIGHSCORES_0": 900, "GemNum": -2147483649, "Rated": 3e10})",
                  {{"HIGHSCORES_0", 900}},
                  {"logTime", "GemNum", "Rated"}},
        StoreCase{"FloatBeyondTheDoubleRange",
                  R"({"HIGHSCORES_0": 98765, "activate": 1, "tuijian_Rate": 1e400})",
                  {{"HIGHSCORES_0", 98765}, {"activate", 1}},
                  {"tuijian_Rate"}},
        StoreCase{"NegativeFloatBeyondTheDoubleRange",
                  R"({"tuijian_Rate": -1e400, "HIGHSCORES_0": 98765, "activate": 1})",
                  {{"HIGHSCORES_0", 98765}, {"activate", 1}},
                  {"tuijian_Rate"}},
        StoreCase{"HugeExponentsInAListAndWithoutSpaces",
                  R"({"HIGHSCORES_0": 98765, "a": [1e999, 2], "tuijian_Rate":1E+999,"activate":1})",
                  {{"HIGHSCORES_0", 98765}, {"activate", 1}},
                  {"a", "tuijian_Rate"}},
        StoreCase{"WholeNumberWithFourHundredDigits",
                  R"({"HIGHSCORES_0": 98765, "logTime": 1)" + std::string(400, '0') + "}",
                  {{"HIGHSCORES_0", 98765}},
                  {"logTime"}},
        StoreCase{"HugeNumbersInsideStringsStayText",
                  R"({"1e400": "1e400 \" -1e999", "activate": 1e999})",
                  {{"1e400", R"(1e400 " -1e999)"}},
                  {"activate"}},
        StoreCase{"ListsAndObjects",
                  R"({"a": [1], "HIGHSCORES_0": 900, "b": {"c": 1}})",
                  {{"HIGHSCORES_0", 900}},
                  {"a", "b"}},
        StoreCase{"LoneHighSurrogate",
                  R"({"PhoneName": "Mia\ud800", "HIGHSCORES_0": 900})",
                  {{"PhoneName", "Mia" + Fffd}, {"HIGHSCORES_0", 900}}},
        StoreCase{"LoneLowSurrogateAndHighBeforeAPlainEscape",
                  R"({"PhoneName": "\udc00x\ud800\u0041", "HIGHSCORES_0": 9})",
                  {{"PhoneName", Fffd + "x" + Fffd + "A"}, {"HIGHSCORES_0", 9}}},
        StoreCase{"PairedSurrogatesAndEscapedBackslashesStay",
                  R"({"PhoneName": "\ud83d\ude00 \\ud800 \"q\"", "HIGHSCORES_0": 9})",
                  {{"PhoneName", "\xF0\x9F\x98\x80 \\ud800 \"q\""}, {"HIGHSCORES_0", 9}}},
        StoreCase{"BytesThatAreNotUtf8",
                  "{\"PhoneName\": \"a\xff\xc0"
                  "b\xed\xa0\x80\", \"\xfekey\": 1, \"HIGHSCORES_0\": 9}",
                  {{"PhoneName", "a" + Fffd + Fffd + "b" + Fffd + Fffd + Fffd},
                   {Fffd + "key", 1},
                   {"HIGHSCORES_0", 9}}},
        StoreCase{"ByteOrderMark", "\xEF\xBB\xBF{\"HIGHSCORES_0\": 900}", {{"HIGHSCORES_0", 900}}}),
    [](const ::testing::TestParamInfo<StoreCase>& param) { return param.param.label; });

TEST(PrefsTest, SecondBadFileGetsItsOwnAsideName) {
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    for (const char* bad : {"first bad", "second bad"}) {
        ASSERT_TRUE(Files::writeText(file, bad));
        // Constructing the store is enough to move the bad file aside. That clears the path for
        // the next round, whose file must not land on the first one's name.
        Prefs prefs(file);
    }
    auto aside = setAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 2u);
    // Directory order is unspecified, so the two contents are compared without regard to order.
    std::vector<std::string> kept{*Files::readText(aside[0]), *Files::readText(aside[1])};
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre("first bad", "second bad"));
}

TEST(PrefsTest, LeftoverTemporaryFromACrashIsIgnored) {
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    Prefs(file).setInt("HIGHSCORES_0", 900);
    // The text breaks off inside the number, so a store that picked it up could lose the score or
    // read it as 9.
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
    testsupport::ScratchFolder folder;
    // A plain file stands where the parent folder should be, so the write fails whatever rights
    // the test runs with; removing permissions would not stop root.
    ASSERT_TRUE(Files::writeText(folder / "occupied", "a file, not a folder"));
    LogCapture log;
    Prefs prefs(folder / "occupied" / "prefs.json");

    prefs.setInt("logTime", 3);

    // The failed write does not undo the change: the value stays in memory for as long as the
    // store lives.
    EXPECT_EQ(prefs.getInt("logTime"), 3);
    EXPECT_TRUE(log.contains("Prefs: could not write"));
}

TEST(PrefsCoalescedTest, ChangesReachTheFileTogetherAtTheFlush) {
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    // These two are written at once, as coalescing is still off, and give the file a known state
    // to compare with.
    prefs.setInt("kept", 1);
    prefs.setInt("dropped", 2);
    prefs.coalesceWrites(true);

    prefs.setInt("kept", 10);
    prefs.setString("added", "new");
    prefs.deleteKey("dropped");
    // Each kind of pending change, an overwrite, a deletion and an addition, is still absent from
    // the file.
    EXPECT_EQ(Prefs(file).getInt("kept"), 1);
    EXPECT_TRUE(Prefs(file).hasKey("dropped"));
    EXPECT_FALSE(Prefs(file).hasKey("added"));

    prefs.flush();
    Prefs reread(file);
    EXPECT_EQ(reread.keys(), prefs.keys());
    EXPECT_EQ(reread.getInt("kept"), 10);
}

TEST(PrefsCoalescedTest, AFlushWithNothingChangedLeavesTheFileAlone) {
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    prefs.coalesceWrites(true);
    prefs.setInt("a", 1);
    prefs.flush();
    // Changes the file behind the store's back. Memory still holds 1, so any write by the second
    // flush would turn the 2 back into 1.
    ASSERT_TRUE(Files::writeText(file, "{\"a\": 2}"));

    prefs.flush();

    EXPECT_EQ(Prefs(file).getInt("a"), 2);
}

TEST(PrefsTest, StoringTheSameValueAgainWritesNothing) {
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    Prefs prefs(file);
    prefs.setInt("a", 1);
    prefs.setString("s", "x");
    // A marker the store would overwrite if it wrote again.
    ASSERT_TRUE(Files::writeText(file, "{\"marker\": 1}"));

    prefs.setInt("a", 1);
    prefs.setString("s", "x");
    // The marker survives only if neither repeated set wrote, since a write puts out the store's
    // own keys, and it never loaded this one.
    EXPECT_TRUE(Prefs(file).hasKey("marker"));

    // The same digits as text are another value.
    prefs.setString("a", "1");
    // The change of type did cause a write, and that write replaced the whole file, marker
    // included.
    Prefs reread(file);
    EXPECT_FALSE(reread.hasKey("marker"));
    EXPECT_EQ(reread.getString("a"), "1");
}

TEST(PrefsCoalescedTest, PendingChangesAreWrittenWhenCoalescingEndsOrTheStoreGoes) {
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    {
        Prefs prefs(file);
        prefs.coalesceWrites(true);
        prefs.setInt("a", 1);
        // Switching coalescing off writes what is pending, and later sets go straight to the file
        // again.
        prefs.coalesceWrites(false);
        EXPECT_EQ(Prefs(file).getInt("a"), 1);
        prefs.setInt("b", 2);
        EXPECT_EQ(Prefs(file).getInt("b"), 2);
        prefs.coalesceWrites(true);
        // Left pending on purpose: the end of the block destroys the store, which has to write it.
        prefs.setInt("c", 3);
    }
    EXPECT_EQ(Prefs(file).getInt("c"), 3);
}

TEST(PrefsCrashTest, AKillLosesOnlyWhatWasNotFlushed) {
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    auto frames = [&file] {
        Prefs prefs(file);
        prefs.coalesceWrites(true);
        prefs.setInt("frame", 1);
        prefs.setString("seen", "first");
        prefs.flush();
        prefs.setInt("frame", 2);
        prefs.setString("seen", "second");
        // SIGKILL cannot be caught, so no destructor runs and the second frame stays unwritten. A
        // normal exit from the lambda would have flushed it.
        std::raise(SIGKILL);
    };
    // The lambda runs in a forked child, so its changes can reach this process through the file
    // alone.
    EXPECT_EXIT(frames(), ::testing::KilledBySignal(SIGKILL), "");

    Prefs reread(file);
    // Both values must come from the first frame; a mix of the two would mean that part of an
    // unflushed change had got out.
    EXPECT_EQ(reread.getInt("frame"), 1);
    EXPECT_EQ(reread.getString("seen"), "first");
}

// A large value makes each write take longer, which gives the timer a better chance of striking
// during one.
constexpr std::size_t BlobSize = 256 * 1024;

// Rewrites the store in a loop until a timer kills the process, wherever it happens to be.
[[noreturn]] void rewriteUntilKilled(const std::filesystem::path& file, int afterMicroseconds) {
    Prefs prefs(file);
    // The interval stays zero, so the timer fires once, and the default action of SIGALRM ends the
    // process. The delay goes into tv_usec alone and must therefore stay below 1,000,000.
    itimerval timer{};
    timer.it_value.tv_usec = afterMicroseconds;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
    for (int round = 1;; ++round) {
        // The letter changes each round (round 1 writes 'b', round 26 'a'), because setting an
        // equal value again would write nothing. With coalescing off, both sets in a round write
        // the file.
        prefs.setString("blob", std::string(BlobSize, static_cast<char>('a' + round % 26)));
        prefs.setInt("round", round);
    }
}

TEST(PrefsCrashTest, KilledMidWriteLeavesAWholeStore) {
    // Forked, not re-run, so the dying child writes into this test's own folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::ScratchFolder folder;
    auto file = folder / "prefs.json";
    {
        // The block destroys this store before any child starts, so the children's rewrites are
        // the only ones that follow.
        Prefs first(file);
        first.setString("blob", std::string(BlobSize, 'a'));
        first.setInt("HIGHSCORES_0", 900);
    }
    // Many kill moments, spaced unevenly against the rewrite rounds, so some land inside a write.
    for (int afterMicroseconds = 2000; afterMicroseconds < 60000; afterMicroseconds += 2300) {
        SCOPED_TRACE(afterMicroseconds);
        // Each child opens the file its predecessor left behind, so damage from one kill would
        // carry on into the next round.
        EXPECT_EXIT(rewriteUntilKilled(file, afterMicroseconds), ::testing::KilledBySignal(SIGALRM), "");

        LogCapture log;
        Prefs reread(file);
        // Loading logs when it sets a file aside or ignores a key, so silence means the file
        // parsed as a whole.
        EXPECT_TRUE(log.lines().empty());
        // The children never set this key, yet each of their rewrites has to carry it along.
        EXPECT_EQ(reread.getInt("HIGHSCORES_0"), 900);
        auto blob = reread.getString("blob");
        ASSERT_EQ(blob.size(), BlobSize);
        // A blob is one letter repeated, so a mixture of two rounds would give a lower count. The
        // size is asserted first, which also makes blob[0] valid.
        EXPECT_EQ(static_cast<std::size_t>(std::count(blob.begin(), blob.end(), blob[0])), BlobSize);
    }
}

} // namespace
} // namespace engine
