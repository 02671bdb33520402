#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// The one way tests, benchmarks and fuzz targets make a scratch folder: a fresh folder of its
// own, "orbtangle-NAME-XXXXXX" in the system's temporary folder (or under `base`), removed with
// everything in it when this goes out of scope, so also when a test fails or throws. Whatever
// runs in it (a child process, a store) must be done before then: declare the folder first.
class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view name = "test",
                           const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / ("orbtangle-" + std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("could not make a scratch folder like " + pattern);
        }
        folder = pattern;
    }
    ~ScratchFolder() { remove(); }
    ScratchFolder(ScratchFolder&& other) noexcept : folder(std::exchange(other.folder, {})) {}
    ScratchFolder& operator=(ScratchFolder&& other) noexcept {
        if (this != &other) {
            remove();
            folder = std::exchange(other.folder, {});
        }
        return *this;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    operator const std::filesystem::path&() const { return folder; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return folder / name; }

  private:
    void remove() {
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }

    std::filesystem::path folder;
};

} // namespace testsupport
