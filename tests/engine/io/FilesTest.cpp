/*
 * Exercises the file helpers on real files inside a ScratchFolder: round trips, replacement,
 * folder creation, size limits, deletion and the sweep of leftover temporaries. The helpers report
 * failure through their result, false or an empty optional, so set-up steps sit in ASSERT_TRUE and
 * a test ends before later checks could mislead. The sweep test also needs process ids in known
 * states, which it takes from an ended child, the parent process and itself.
 */
#include "engine/io/Files.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

// Lists bare names without descending into subfolders. The iteration order is unspecified, so
// comparing against a list of several names would need sorting first.
std::vector<std::filesystem::path> folderContents(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

TEST(FilesTest, BytesAndTextReadBackExactly) {
    testsupport::ScratchFolder folder;
    std::vector<std::uint8_t> bytes(256);
    // Fills in 0 to 255, so each possible byte value makes the round trip. The text below mixes
    // CRLF and LF to show up any newline translation.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    std::string text = "1|2|3\r\nline two\n";

    ASSERT_TRUE(Files::writeBytes(folder / "all.bin", bytes));
    ASSERT_TRUE(Files::writeText(folder / "levels.txt", text));

    EXPECT_EQ(Files::readBytes(folder / "all.bin"), bytes);
    EXPECT_EQ(Files::readText(folder / "levels.txt"), text);
}

TEST(FilesTest, RewritingReplacesTheWholeFileAndLeavesNoTemporary) {
    testsupport::ScratchFolder folder;
    // The first content is far longer than the second, so a rewrite that did not drop the old tail
    // would read back as more than "short".
    ASSERT_TRUE(Files::writeText(folder / "levels.txt", std::string(10000, 'l')));
    ASSERT_TRUE(Files::writeText(folder / "levels.txt", "short"));

    EXPECT_EQ(Files::readText(folder / "levels.txt"), "short");
    EXPECT_EQ(folderContents(folder.path()), std::vector<std::filesystem::path>{"levels.txt"});
}

TEST(FilesTest, FoldersAreCreatedWithTheirParents) {
    testsupport::ScratchFolder folder;
    auto nested = folder / "Resources" / "icons" / "big";

    EXPECT_TRUE(Files::createFolder(nested));
    // Creating a folder that already exists counts as success too.
    EXPECT_TRUE(Files::createFolder(nested));

    EXPECT_TRUE(Files::folderExists(nested));
    EXPECT_FALSE(Files::fileExists(nested));
    ASSERT_TRUE(Files::writeText(nested / "a.txt", "a"));
    EXPECT_TRUE(Files::fileExists(nested / "a.txt"));
    EXPECT_FALSE(Files::folderExists(nested / "a.txt"));
}

TEST(FilesTest, FailuresAreReportedNotThrown) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(Files::writeText(folder / "plain", "x"));
    auto missing = folder / "missing" / "file.txt";

    EXPECT_FALSE(Files::readText(missing));
    EXPECT_FALSE(Files::readBytes(missing));
    // A folder is neither readable nor writable as a file, even though the path exists.
    EXPECT_FALSE(Files::readText(folder.path()));
    EXPECT_FALSE(Files::writeText(missing, "x"));
    EXPECT_FALSE(Files::writeText(folder.path(), "x"));
    EXPECT_FALSE(Files::createFolder(folder / "plain" / "sub"));
    EXPECT_FALSE(Files::deleteFile(missing));
    EXPECT_FALSE(Files::fileExists(missing));
}

TEST(FilesTest, ReadsStopAtTheSizeLimit) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(Files::writeText(folder / "f", std::string(100, 'x')));

    // The limit is inclusive: 100 bytes fail at 99, with no shortened result, and pass at 100.
    EXPECT_FALSE(Files::readText(folder / "f", 99));
    EXPECT_FALSE(Files::readBytes(folder / "f", 99));
    EXPECT_EQ(Files::readText(folder / "f", 100), std::string(100, 'x'));
}

TEST(FilesTest, DeleteRemovesFilesButNeverFolders) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(Files::writeText(folder / "levels.txt", "x"));
    ASSERT_TRUE(Files::createFolder(folder / "Resources"));

    EXPECT_TRUE(Files::deleteFile(folder / "levels.txt"));
    EXPECT_FALSE(Files::fileExists(folder / "levels.txt"));
    EXPECT_FALSE(Files::deleteFile(folder / "Resources"));
    EXPECT_TRUE(Files::folderExists(folder / "Resources"));
}

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The wait above has reaped the child. Until then it would linger as a zombie and its id would
    // still count as in use.
    return child;
}

TEST(FilesTest, StaleTemporariesGoAndLiveOnesStay) {
    testsupport::ScratchFolder folder;
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::string ours = std::to_string(::getpid());
    // A temporary bearing this process's own id is stale as well, although the process is running.
    const std::vector<std::string> stale{"prefs.json.tmp" + dead, "desktop.json.tmp" + ours};
    // Each name misses the pattern in one way: no suffix, a live owner, no number, a letter after
    // the digits, nothing before the suffix, a negative number.
    const std::vector<std::string> kept{
        "prefs.json", "prefs.json.tmp" + alive, "notes.tmp", "a.tmp12x", ".tmp" + dead, "old.tmp-3"};
    for (const auto& name : stale) {
        ASSERT_TRUE(Files::writeText(folder / name, "{"));
    }
    for (const auto& name : kept) {
        ASSERT_TRUE(Files::writeText(folder / name, "{}"));
    }
    ASSERT_TRUE(Files::createFolder(folder / "cache"));
    ASSERT_TRUE(Files::writeText(folder / "cache" / ("icon.png.tmp" + dead), "x"));

    EXPECT_EQ(Files::removeStaleTemporaries(folder.path()), stale.size());

    for (const auto& name : stale) {
        EXPECT_FALSE(Files::fileExists(folder / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(Files::fileExists(folder / name)) << name;
    }
    // The sweep stays in the folder it is given, so a dead process's temporary one level down
    // survives.
    EXPECT_TRUE(Files::fileExists(folder / "cache" / ("icon.png.tmp" + dead)));
    EXPECT_EQ(Files::removeStaleTemporaries(folder / "missing"), 0u);
}

} // namespace
} // namespace engine
