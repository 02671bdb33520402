#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File access that reports failure in its result and never throws.
class Files {
  public:
    // Reads larger than this fail, so a huge or hostile file cannot exhaust memory.
    static constexpr std::size_t DefaultReadLimit = 256u * 1024u * 1024u;

    static bool folderExists(const std::filesystem::path& folder);
    static bool fileExists(const std::filesystem::path& file);
    // Creates the folder and any missing parents; true when the folder exists afterwards.
    static bool createFolder(const std::filesystem::path& folder);

    // Replaces the file whole: the data goes to a temporary file in the same folder, is flushed
    // to disk and renamed over the target, so a crash leaves either the old or the new file.
    // The folder must exist. New files are private to the user (0600).
    static bool writeBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    static bool writeText(const std::filesystem::path& file, std::string_view text);

    static std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file,
                                                              std::size_t maxBytes = DefaultReadLimit);
    static std::optional<std::string> readText(const std::filesystem::path& file,
                                               std::size_t maxBytes = DefaultReadLimit);

    // Removes the temporaries that writes of processes killed mid-write left in the folder (not
    // in its subfolders). Temporaries of a process still running are kept. Call at start, before
    // this process writes there. The number of files removed.
    static std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

    // True when a file was deleted; folders are never deleted.
    static bool deleteFile(const std::filesystem::path& file);
};

} // namespace engine
