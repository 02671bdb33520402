/*
 * Checks that a device id is made once per user data folder, stored there in a device-id file, and
 * read back whenever that folder is current again. Each test steers the process-wide Paths
 * override between scratch folders, and the fixture clears it afterwards so that no later test
 * inherits a deleted folder.
 */
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::MatchesRegex;

class DeviceTest : public ::testing::Test {
  protected:
    void TearDown() override { Paths::clearUserDataDirOverride(); }
};

TEST_F(DeviceTest, IdIsStablePerDataFolderAndDistinctBetweenThem) {
    testsupport::ScratchFolder first;
    testsupport::ScratchFolder second;

    Paths::overrideUserDataDir(first / "data");
    auto firstId = Device::uniqueId();
    EXPECT_EQ(Device::uniqueId(), firstId);
    Paths::overrideUserDataDir(second.path());
    auto secondId = Device::uniqueId();
    // Returning to the first folder must bring back its own id, so a single value remembered for
    // the whole process would fail here.
    Paths::overrideUserDataDir(first / "data");

    EXPECT_THAT(firstId, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(secondId, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(Device::uniqueId(), firstId);
    EXPECT_EQ(Files::readText(first / "data" / "device-id"), firstId + "\n");
}

TEST_F(DeviceTest, SavedIdIsReadBackAndADamagedOneReplaced) {
    testsupport::ScratchFolder kept;
    testsupport::ScratchFolder damaged;
    ASSERT_TRUE(Files::writeText(kept / "device-id", "0123456789abcdef0123456789abcdef\n"));
    // Thirty-two hex digits, but with capitals in the first half and no line end; a new lower-case
    // id has to overwrite them.
    ASSERT_TRUE(Files::writeText(damaged / "device-id", "0123456789ABCDEF0123456789abcdef"));

    Paths::overrideUserDataDir(kept.path());
    EXPECT_EQ(Device::uniqueId(), "0123456789abcdef0123456789abcdef");
    Paths::overrideUserDataDir(damaged.path());
    auto replaced = Device::uniqueId();

    EXPECT_THAT(replaced, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(Files::readText(damaged / "device-id"), replaced + "\n");
}

} // namespace
} // namespace engine
