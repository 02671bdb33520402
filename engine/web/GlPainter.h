#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;

// Puts a draw list on WebGL (1 or 2: the shaders are GLSL ES 1.00). The frame's triangles go
// into one vertex buffer streamed once per frame; consecutive items that share a texture and a
// clip are one draw call, and a clip is a scissor rectangle. Textures are uploaded on first use
// and kept on the Texture until it changes: pictures from files are decoded by the browser
// (BrowserPicture), which takes a while, and pixels in memory go to WebGL at once.
class GlPainter {
  public:
    GlPainter();
    ~GlPainter();
    GlPainter(const GlPainter&) = delete;
    GlPainter& operator=(const GlPainter&) = delete;

    // False when the shaders would not build (the reason is in the log).
    bool ready() const { return program != 0; }

    // Starts the upload of a texture that has none at the output scale, and puts a picture the
    // browser has decoded since on WebGL. True once the texture is ready to draw (a file the
    // browser could not decode is drawn as nothing).
    bool pictureReady(const Texture& texture);
    // Every texture of the list, as pictureReady; those of items wholly outside the viewport
    // (of its size in the list's pixels) do not count.
    bool picturesReady(const DrawList& list, const Viewport& viewport);

    // Clears the output to the bar colour, fills the viewport with the background and draws the
    // list, whose pixels count from the viewport's top left. Its pictures are ready
    // (picturesReady); one that is not would be drawn as nothing.
    void paint(const DrawList& list, const Viewport& viewport, int outputWidth, int outputHeight,
               Color background, Color bars);

    // Draw calls of the last frame.
    int drawCalls() const { return calls; }
    // Output pixels per design pixel: which of the art's sets is uploaded.
    void setOutputScale(float outputScale);

  private:
    struct Batch {
        const Texture* texture;
        std::optional<Clip> clip;
        GLint first;
        GLsizei count;
    };
    bool needsUpload(const Texture& texture) const;
    void startUpload(const Texture& texture);
    void collect(const DrawList& list);
    GLuint textureFor(const Texture* texture) const;
    void drawBatch(const Batch& batch, const Viewport& viewport, int outputHeight);
    void scissor(const PixelRect& part, const Viewport& viewport, int outputHeight);

    GLuint program = 0;
    GLuint buffer = 0;
    GLuint white = 0;
    GLint scaleUniform = -1;
    std::uint64_t id;
    std::vector<Vertex> streamed;
    std::vector<Batch> batches;
    int calls = 0;
    float scale = 1;
    // Uploads outlive the painter on their textures; this tells them whether it is still there.
    std::shared_ptr<char> alive;
};

} // namespace engine
