#pragma once
#include "engine/core/Object.h"
#include "windows/FileReader.h"

#include <memory>

namespace net {
class UHttp;
}

// The game's file loader behind the views' reader seam: each read runs a UHttp on a fresh stage
// object under the view, so it goes with the view; destroying the reader disposes it.
class UHttpFileReader : public windows::FileReader {
  public:
    explicit UHttpFileReader(engine::SceneObject& owner);
    ~UHttpFileReader() override;
    UHttpFileReader(const UHttpFileReader&) = delete;
    UHttpFileReader& operator=(const UHttpFileReader&) = delete;

    void read(const windows::FileRequest& request, Callbacks callbacks) override;
    std::shared_ptr<engine::Texture> texture() const override;

    // Every view's reader from now on is a UHttpFileReader.
    static void install();

  private:
    net::UHttp& makeLoader();
    void disposeLoader();

    // The view's object, which owns the view and so this reader.
    engine::SceneObject& owner;
    engine::Ref<net::UHttp> loader;
};
