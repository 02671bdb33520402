/*
 * Each operation crosses to the page's JavaScript through an EM_JS function, and the object keeps
 * just the integer the decode call returned, which names the picture in the later calls until the
 * destructor has it forgotten.
 */
#include "engine/web/BrowserPicture.h"

#include <emscripten/emscripten.h>

// The decoding itself is BrowserPictures.pre.js.
// clang-format off
EM_JS(int, engine_picture_decode, (const char* path), {
    return Module['browserPictures'].decode(UTF8ToString(path));
});
EM_JS(int, engine_picture_state, (int id), {
    return Module['browserPictures'].state(id);
});
EM_JS(int, engine_picture_upload, (int id, int width, int height), {
    return Module['browserPictures'].upload(id, width, height);
});
EM_JS(void, engine_picture_forget, (int id), {
    Module['browserPictures'].forget(id);
});
// clang-format on

namespace engine {

BrowserPicture::BrowserPicture(const std::filesystem::path& file) : id(engine_picture_decode(file.c_str())) {}

BrowserPicture::~BrowserPicture() {
    engine_picture_forget(id);
}

BrowserPicture::State BrowserPicture::state() const {
    switch (engine_picture_state(id)) {
    case 0:
        return State::Decoding;
    case 1:
        return State::Decoded;
    // Any answer but 0 or 1 counts as failed, so an unexpected code ends the wait instead of
    // prolonging it.
    default:
        return State::Failed;
    }
}

bool BrowserPicture::uploadToBoundTexture(int width, int height) {
    return engine_picture_upload(id, width, height) != 0;
}

} // namespace engine
