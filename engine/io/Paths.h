#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files. Everything is computed on demand so the host can set the
// overrides before anything else asks.
class Paths {
  public:
    // The user's data folder: the host's --data-dir when given, else $XDG_DATA_HOME/<app name>,
    // else ~/.local/share/<app name>. Preferences, the download cache and the log live here.
    static std::filesystem::path userDataDir();
    // The application's persistent data folder; the same folder as userDataDir().
    static std::filesystem::path persistentDataPath();
    // The application's data folder: the built-in assets (AppInfo's folder unless overridden).
    static std::filesystem::path dataPath();

    static std::filesystem::path prefsFile();
    // <app name>.log in the user's data folder.
    static std::filesystem::path logFile();

    // --data-dir of the host. A relative folder is taken relative to the current folder now.
    static void overrideUserDataDir(const std::filesystem::path& dir);
    static void clearUserDataDirOverride();
    static void overrideDataPath(const std::filesystem::path& dir);
    static void clearDataPathOverride();
};

} // namespace engine
