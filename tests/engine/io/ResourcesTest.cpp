/*
 * Checks that resource names are read relative to the asset folder and cannot lead out of it. The
 * data path points at a fresh `assets` folder until TearDown clears the override. A missing or
 * undecodable resource gives an empty result quietly, while an empty name or one that leaves the
 * folder also logs a refusal.
 */
#include "engine/io/Resources.h"
#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Png.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// An asset folder with a secret file beside it that no resource name may reach.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assets = root / "assets";
        ASSERT_TRUE(Files::createFolder(assets / "levels"));
        ASSERT_TRUE(Files::createFolder(assets / "images"));
        ASSERT_TRUE(Files::writeText(assets / "levels" / "level.txt", "1|2|3\n"));
        ASSERT_TRUE(Files::writeText(root / "secret.txt", "private"));
        // The link leads back to the scratch root, so `outside/secret.txt` reaches the secret
        // without any `..` in its name.
        std::filesystem::create_directory_symlink(root.path(), assets / "outside");
        Paths::overrideDataPath(assets);
    }
    void TearDown() override { Paths::clearDataPathOverride(); }

    testsupport::ScratchFolder root;
    std::filesystem::path assets;
};

TEST_F(ResourcesTest, TextAndImagesAreReadFromTheAssetFolder) {
    Image dot{1, 1, {10, 20, 30, 255}};
    ASSERT_TRUE(Files::writeBytes(assets / "images" / "dot.png", *Png::encode(dot)));

    EXPECT_EQ(Resources::text("levels/level.txt"), "1|2|3\n");
    auto image = Resources::image("images/dot.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, dot.rgba);
}

TEST_F(ResourcesTest, MissingOrUnreadableResourcesGiveNothingWithoutRefusal) {
    LogCapture log;
    EXPECT_FALSE(Resources::text("levels/none.txt"));
    EXPECT_FALSE(Resources::image("levels/level.txt"));
    EXPECT_FALSE(log.contains("refused"));
}

TEST_F(ResourcesTest, NamesLeavingTheFolderAreRefused) {
    // The explicit length 33 is 16 + 1 + 16 characters and keeps the embedded null; without it the
    // string would end as `levels/level.txt`, a name that is allowed.
    for (const std::string& name : {std::string("../secret.txt"), std::string("levels/../../secret.txt"),
                                    (root / "secret.txt").string(), std::string("outside/secret.txt"),
                                    std::string("levels/level.txt\0../../secret.txt", 33),
                                    std::string("..\\secret.txt"), std::string("")}) {
        SCOPED_TRACE(name);
        // A new capture per name, so an earlier refusal cannot satisfy this check.
        LogCapture log;
        EXPECT_FALSE(Resources::text(name));
        EXPECT_FALSE(Resources::locate(name));
        EXPECT_TRUE(log.contains("Resources: refused"));
    }
}

} // namespace
} // namespace engine
