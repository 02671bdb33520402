/*
 * Checks where user data, preferences, the log and the assets are looked for, given the
 * environment and the overrides. Both are state of the whole process, so each change has to be
 * undone: ScopedEnv restores variables when it leaves scope, and the fixture clears both overrides
 * after each test. The expected paths are compared as text or paths only; the tests create no
 * folders.
 */
#include "engine/io/Paths.h"

#include "engine/core/AppInfo.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // Keeps the pointer to the name without copying it, so the name must outlive this object; the
    // string literals used here do.
    ScopedEnv(const char* variable, std::optional<std::string> value) : name(variable) {
        // A variable that was not set leaves previous without a value, which makes the destructor
        // unset it again instead of leaving it empty.
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(previous); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // No value means unset, while an empty string sets the variable to empty. The cases below need
    // both states.
    void apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> previous;
};

class PathsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Paths::clearUserDataDirOverride();
        Paths::clearDataPathOverride();
    }
};

TEST_F(PathsTest, UserDataFolderFollowsXdg) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    ScopedEnv home("HOME", "/home/mia");
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    for (const auto& [xdg, expected] :
         {Case{"/srv/data", "/srv/data/orbtangle"}, Case{std::nullopt, "/home/mia/.local/share/orbtangle"},
          Case{"", "/home/mia/.local/share/orbtangle"},
          Case{"relative/data", "/home/mia/.local/share/orbtangle"}}) {
        SCOPED_TRACE(xdg.value_or("(unset)"));
        // Lives for one round of the loop, so each case starts from the outer environment.
        ScopedEnv xdgHome("XDG_DATA_HOME", xdg);
        EXPECT_EQ(Paths::userDataDir(), expected);
        EXPECT_EQ(Paths::persistentDataPath(), expected);
    }
}

TEST_F(PathsTest, DataDirOverridePutsPrefsAndLogThere) {
    ScopedEnv xdgHome("XDG_DATA_HOME", "/srv/data");
    // The override wins over XDG_DATA_HOME and is taken as it is, with no "orbtangle" folder
    // added.
    Paths::overrideUserDataDir("/tmp/run-7");

    EXPECT_EQ(Paths::userDataDir(), "/tmp/run-7");
    EXPECT_EQ(Paths::persistentDataPath(), "/tmp/run-7");
    EXPECT_EQ(Paths::prefsFile(), "/tmp/run-7/prefs.json");
    EXPECT_EQ(Paths::logFile(), "/tmp/run-7/orbtangle.log");

    Paths::clearUserDataDirOverride();
    EXPECT_EQ(Paths::prefsFile(), "/srv/data/orbtangle/prefs.json");
}

TEST_F(PathsTest, RelativeOverridesAreFixedAgainstTheCurrentFolder) {
    // A relative override comes back as an absolute path built on the current folder.
    Paths::overrideUserDataDir("run-data");
    Paths::overrideDataPath("my-assets");

    EXPECT_EQ(Paths::userDataDir(), std::filesystem::current_path() / "run-data");
    EXPECT_EQ(Paths::dataPath(), std::filesystem::current_path() / "my-assets");
}

TEST_F(PathsTest, DataPathIsTheAssetFolderUnlessOverridden) {
    Paths::overrideDataPath("/opt/orbtangle/assets");
    EXPECT_EQ(Paths::dataPath(), "/opt/orbtangle/assets");

    Paths::clearDataPathOverride();
    // With the override gone, the asset folder recorded in AppInfo applies again.
    EXPECT_EQ(Paths::dataPath(), AppInfo::current().assetDir);
}

} // namespace
} // namespace engine
