/*
 * Works out where the user's files and the built-in assets live, afresh on each call. An override
 * held in the shared settings wins; otherwise the user folder comes from the environment and the
 * asset folder from AppInfo. The preferences and log paths build on userDataDir(), so they follow
 * its override too.
 */
#include "engine/io/Paths.h"

#include "engine/core/AppInfo.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

struct PathSettings {
    std::optional<std::filesystem::path> userDataDir;
    std::optional<std::filesystem::path> dataPath;
};

PathSettings& settings() {
    static PathSettings s;
    return s;
}

std::optional<std::filesystem::path> environmentFolder(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so an empty HOME takes the fallback in
    // xdgDataHome().
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::filesystem::path absoluteOrAsGiven(const std::filesystem::path& dir) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(dir, ec);
    // With the error code, a folder that cannot be resolved is kept as given instead of throwing.
    return ec ? dir : absolute;
}

// XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
std::filesystem::path xdgDataHome() {
    if (auto xdg = environmentFolder("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg;
    }
    // Without HOME the result is ./.local/share, relative to the current folder.
    auto home = environmentFolder("HOME").value_or(std::filesystem::path("."));
    return home / ".local" / "share";
}

} // namespace

std::filesystem::path Paths::userDataDir() {
    if (settings().userDataDir) {
        return *settings().userDataDir;
    }
    return xdgDataHome() / AppInfo::current().name;
}

std::filesystem::path Paths::persistentDataPath() {
    return userDataDir();
}

std::filesystem::path Paths::dataPath() {
    return settings().dataPath.value_or(AppInfo::current().assetDir);
}

std::filesystem::path Paths::prefsFile() {
    return userDataDir() / "prefs.json";
}

std::filesystem::path Paths::logFile() {
    return userDataDir() / (AppInfo::current().name + ".log");
}

void Paths::overrideUserDataDir(const std::filesystem::path& dir) {
    settings().userDataDir = absoluteOrAsGiven(dir);
}

void Paths::clearUserDataDirOverride() {
    settings().userDataDir.reset();
}

void Paths::overrideDataPath(const std::filesystem::path& dir) {
    settings().dataPath = absoluteOrAsGiven(dir);
}

void Paths::clearDataPathOverride() {
    settings().dataPath.reset();
}

} // namespace engine
