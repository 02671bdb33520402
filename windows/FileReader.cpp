/*
 * Decides who serves a view's file request: the installed factory if there is one, otherwise a
 * reader whose reads all fail. The factory sits in one slot shared by the whole program and is
 * looked up on each makeFileReader call, so a change affects only readers made afterwards.
 */
#include "windows/FileReader.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace windows {

namespace {

// Used while no loader is installed: reports a failure, so a view never waits for ever.
class FailingReader : public FileReader, public engine::Object {
  public:
    explicit FailingReader(engine::World& world) : home(world) {}

    void read(const FileRequest&, Callbacks callbacks) override {
        home.startRoutine(*this, [failed = std::move(callbacks.failed)] {
            if (failed) {
                failed();
            }
            return true;
        });
    }
    std::shared_ptr<engine::Texture> texture() const override { return nullptr; }

  private:
    engine::World& home;
};

FileReaderFactory& installedFactory() {
    // Built on first use, so a factory can be installed even during static initialisation
    // elsewhere.
    static FileReaderFactory factory;
    return factory;
}

} // namespace

void setFileReaderFactory(FileReaderFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<FileReader> makeFileReader(engine::SceneObject& owner) {
    if (auto& factory = installedFactory()) {
        return factory(owner);
    }
    return std::make_unique<FailingReader>(owner.world());
}

} // namespace windows
