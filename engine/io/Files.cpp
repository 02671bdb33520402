/*
 * Reads and replaces whole files on a POSIX system, reporting failure through return values. Both
 * writers end in replaceWhole(), which fills a temporary beside the target, syncs it, renames it
 * and then syncs the folder; that order is what makes the replacement atomic and durable. Both
 * readers share readWhole(), which checks type and size before allocating. The process id in a
 * temporary's name links the two halves: temporaryFor() writes it, and removeStaleTemporaries()
 * reads it back to find leftovers whose writer is gone.
 */
#include "engine/io/Files.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// A write may accept only part of the data, so the view shrinks by the accepted count: 10 bytes
// with 4 taken leaves 6 for the next pass. Empty data succeeds without a write.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (written <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool writeAndSync(const std::filesystem::path& file, std::string_view data) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // The close comes first in the expression so that the descriptor is released even after a
    // failed write.
    return ::close(fd) == 0 && ok;
}

// Makes the rename itself durable; a folder that cannot be synced only costs durability.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr std::string_view TemporaryMark = ".tmp";

// One temporary name per process, so two processes never interleave in the same temporary file.
std::filesystem::path temporaryFor(const std::filesystem::path& file) {
    auto temp = file;
    temp += std::string(TemporaryMark) + std::to_string(::getpid());
    return temp;
}

// The writer's process id of a temporary's name ("prefs.json.tmp4242"), if it is one.
std::optional<pid_t> writerOf(std::string_view name) {
    const auto mark = name.rfind(TemporaryMark);
    if (mark == std::string_view::npos || mark == 0) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(mark + TemporaryMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // from_chars stops at the first non-digit and accepts a minus sign, so "42x" fails on the end
    // check and "-5" on the sign check. Zero or a negative id would make kill() address process
    // groups.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Our own id counts as dead: at start it can only be left over from an earlier process that had it.
bool stillRunning(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but
    // belongs to someone else.
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool replaceWhole(const std::filesystem::path& file, std::string_view data) {
    auto temp = temporaryFor(file);
    std::error_code ec;
    if (!writeAndSync(temp, data)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

template <typename Buffer>
std::optional<Buffer> readWhole(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Buffer buffer(static_cast<std::size_t>(size), {});
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    // A file that shrank after its size was taken fails here instead of returning a padded tail;
    // an empty file yields an empty buffer, not nullopt.
    if (in.gcount() != static_cast<std::streamsize>(buffer.size())) {
        return std::nullopt;
    }
    return buffer;
}

} // namespace

bool Files::folderExists(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

bool Files::fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool Files::createFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories() returns false for a folder that already exists, so the outcome is
    // checked on disk instead.
    return folderExists(folder);
}

bool Files::writeBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    return replaceWhole(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Files::writeText(const std::filesystem::path& file, std::string_view text) {
    return replaceWhole(file, text);
}

std::optional<std::vector<std::uint8_t>> Files::readBytes(const std::filesystem::path& file,
                                                          std::size_t maxBytes) {
    return readWhole<std::vector<std::uint8_t>>(file, maxBytes);
}

std::optional<std::string> Files::readText(const std::filesystem::path& file, std::size_t maxBytes) {
    return readWhole<std::string>(file, maxBytes);
}

std::size_t Files::removeStaleTemporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    // A folder that cannot be opened gives 0, and an error midway ends the scan with the count so
    // far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto writer = writerOf(it->path().filename().string());
        if (writer && !stillRunning(*writer) && deleteFile(it->path())) {
            ++removed;
        }
    }
    return removed;
}

bool Files::deleteFile(const std::filesystem::path& file) {
    // This test follows symbolic links but remove() does not, so a link to a regular file is
    // itself deleted and its target stays.
    if (!fileExists(file)) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::remove(file, ec);
}

} // namespace engine
