#pragma once
#include <filesystem>

namespace engine {

// A picture file decoded by the browser rather than in the WebAssembly heap (createImageBitmap on
// its bytes from the page's file system). The decode runs while the program goes on; once it has
// landed, the bitmap goes straight to a WebGL texture and is let go.
class BrowserPicture {
  public:
    enum class State { Decoding, Decoded, Failed };

    // Starts the decode.
    explicit BrowserPicture(const std::filesystem::path& file);
    // A bitmap not uploaded yet is let go, and a decode still under way is dropped when it lands.
    ~BrowserPicture();
    BrowserPicture(const BrowserPicture&) = delete;
    BrowserPicture& operator=(const BrowserPicture&) = delete;

    State state() const;
    // The decoded picture into the texture bound to GL_TEXTURE_2D, its bytes as in the file
    // (straight alpha, no colour conversion), when it is of that size; false, with nothing
    // uploaded, otherwise. The bitmap is let go either way.
    bool uploadToBoundTexture(int width, int height);

  private:
    int id;
};

} // namespace engine
