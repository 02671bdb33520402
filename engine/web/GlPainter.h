#pragma once
#include "engine/core/Math.h"
#include "engine/io/Image.h"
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
// and kept on the Texture until it changes.
class GlPainter {
  public:
    GlPainter();
    ~GlPainter();
    GlPainter(const GlPainter&) = delete;
    GlPainter& operator=(const GlPainter&) = delete;

    // False when the shaders would not build (the reason is in the log).
    bool ready() const { return program != 0; }

    // Clears the output to the bar colour, fills the viewport with the background and draws the
    // list, whose pixels count from the viewport's top left.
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
    void collect(const DrawList& list);
    GLuint textureFor(const Texture* texture);
    void upload(const Texture& texture, const Image& image);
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
