#pragma once

namespace engine {

// The user's folder in the browser: an IndexedDB-backed folder that the page loads before the
// program starts (WebStorage.pre.js) and that flush() writes back. A flush asked for while one
// runs follows it, so the last save always reaches the database.
class WebStorage {
  public:
    static constexpr const char* Folder = "/userdata";
    static void flush();
    // Whether a flush is still writing.
    static bool flushing();
};

} // namespace engine
