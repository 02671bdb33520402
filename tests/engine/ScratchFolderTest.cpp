/*
 * Checks that a ScratchFolder creates its own directory under the system's temporary folder and
 * removes it, with its contents, exactly when its last owner goes.
 */
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testsupport::ScratchFolder;

TEST(ScratchFolder, IsAFreshFolderOfItsOwnNamedAfterItsUse) {
    const ScratchFolder first("drive"), second("drive");
    EXPECT_TRUE(std::filesystem::is_directory(first.path()));
    EXPECT_NE(first.path(), second.path());
    EXPECT_TRUE(first.path().filename().string().starts_with("orbtangle-drive-"));
    // equivalent() compares the directories themselves, so a symbolic link or a different spelling
    // of the path does not matter.
    EXPECT_TRUE(
        std::filesystem::equivalent(first.path().parent_path(), std::filesystem::temp_directory_path()));
    EXPECT_TRUE(std::filesystem::is_empty(first.path()));
}

TEST(ScratchFolder, GoesWithEverythingInItAtTheEndOfItsScope) {
    std::filesystem::path made;
    {
        const ScratchFolder folder("scope");
        made = folder.path();
        std::filesystem::create_directories(folder / "data" / "Resources");
        // The temporary stream closes at the end of this statement, before the folder is removed.
        std::ofstream(folder / "data" / "prefs.json") << "{}";
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(ScratchFolder, AMovedFolderIsRemovedOnceByItsNewOwner) {
    ScratchFolder first("moved");
    const std::filesystem::path made = first.path();
    {
        ScratchFolder taken(std::move(first));
        EXPECT_EQ(taken.path(), made);
    }
    EXPECT_FALSE(std::filesystem::exists(made));

    ScratchFolder kept("kept");
    const std::filesystem::path replaced = kept.path();
    // Assignment removes the folder held so far. The emptied temporary is destroyed right after
    // and must leave the new folder alone.
    kept = ScratchFolder("other");
    EXPECT_FALSE(std::filesystem::exists(replaced));
    EXPECT_TRUE(std::filesystem::is_directory(kept.path()));
}

} // namespace
