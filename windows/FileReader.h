#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class Texture;
} // namespace engine

namespace windows {

// What a view asks of the file loader: one file, as text or as an image.
struct FileRequest {
    std::string FileName; // bare name with extension, e.g. "levels.txt"
    bool image = false;
    bool check = false; // use a cached copy when there is one
    std::string Path;   // web folder ending in "/"; empty for the loader's own choice
};

// One read of one file, reported exactly once in a later frame: `completed` with the text (empty
// for an image, then texture() holds it) or `failed`. Destroying the reader cancels it: no
// callback runs afterwards.
class FileReader {
  public:
    struct Callbacks {
        std::function<void(const std::string& text)> completed;
        std::function<void()> failed;
    };

    virtual ~FileReader() = default;
    virtual void read(const FileRequest& request, Callbacks callbacks) = 0;
    virtual std::shared_ptr<engine::Texture> texture() const = 0;
};

// Makes the reader for a view; `owner` is the view's scene object, under which a loader object
// may live. The network layer installs its loader here.
using FileReaderFactory = std::function<std::unique_ptr<FileReader>(engine::SceneObject& owner)>;

// Null puts back the fallback, whose every read fails (in the next frame).
void setFileReaderFactory(FileReaderFactory factory);
std::unique_ptr<FileReader> makeFileReader(engine::SceneObject& owner);

} // namespace windows
