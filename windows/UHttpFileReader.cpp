/*
 * Serves the views' file reads by running one UHttp component per read and turning its two events
 * into the caller's callbacks. After install, makeFileReader is given this class as its source of
 * readers. The reader keeps a reference to the current loader, because texture() takes the image
 * from it; a caller must therefore fetch the texture before it starts another read.
 */
#include "windows/UHttpFileReader.h"

#include "core/display/Stage.h"
#include "core/events/EventData.h"
#include "core/events/EventHandlerFunction.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "net/UHttp.h"

#include <utility>

using net::UHttp;

using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::Event;
using Corvel::Core::Events::EventData;
using Corvel::Core::Events::EventHandlerFunction;

UHttpFileReader::UHttpFileReader(engine::SceneObject& view) : owner(view) {}

UHttpFileReader::~UHttpFileReader() {
    disposeLoader();
}

void UHttpFileReader::disposeLoader() {
    // The loader sits on an object under the view and may already have been disposed with it, so
    // it is checked before Dispose is called.
    if (auto* http = loader.get(); http && !http->deleted()) {
        http->Dispose();
    }
    loader = nullptr;
}

void UHttpFileReader::install() {
    windows::setFileReaderFactory(
        [](engine::SceneObject& view) { return std::make_unique<UHttpFileReader>(view); });
}

UHttp& UHttpFileReader::makeLoader() {
    // Without a current stage, a plain object is created in the view's world instead.
    auto* stage = Corvel::Core::Display::Stage::current();
    engine::SceneObject& object = stage ? stage->GetObject() : owner.world().create("GameObject");
    object.setParent(&owner, false);
    return object.addComponent<UHttp>();
}

// The handlers belong to the loader, which never outlives this reader, so no callback runs once
// the reader is gone; a new read cancels the one before.
void UHttpFileReader::read(const windows::FileRequest& request, Callbacks callbacks) {
    disposeLoader();
    UHttp& http = makeLoader();
    loader = &http;
    // Both handlers are attached before Read is called, so no outcome can come ahead of them.
    http.addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                          DataEventHandlerFunction::keyed<UHttp>(
                              &http, "completed", [completed = std::move(callbacks.completed)](Event& event) {
                                  // Calling an empty std::function throws, so this check lets a
                                  // caller leave the callback out.
                                  if (completed) {
                                      completed(EventData::from(event.data()).data.asString());
                                  }
                              }));
    http.addEventListener(
        UHttp::EVENT_HTTP_ERROR,
        EventHandlerFunction::keyed<UHttp>(&http, "failed", [failed = std::move(callbacks.failed)] {
            if (failed) {
                failed();
            }
        }));
    // A request that is not for an image goes out as json, whatever the extension of its file
    // name.
    http.Read(request.FileName, request.image ? UHttp::image : UHttp::json, request.check, false,
              request.Path);
}

std::shared_ptr<engine::Texture> UHttpFileReader::texture() const {
    const auto* http = loader.get();
    // The result is null before the first read and once the loader is gone.
    return http ? http->GetTexture() : nullptr;
}
