/*
 * Draws a frame's draw list with WebGL in two stages. picturesReady starts the upload of each
 * picture the list uses and tells whether those in sight have landed; paint then copies the
 * triangles into one buffer and draws them batch by batch. The stages meet in the texture's upload
 * slot, which holds the WebGL texture along with the painter, version and scale it was made for.
 * paint starts no uploads itself, so a picture without a current upload is left out of the frame.
 */
#include "engine/web/GlPainter.h"

#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/web/BrowserPicture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace engine {
namespace {

// Target pixels to clip space: x from 0..width to -1..1, y from 0..height (down) to 1..-1.
constexpr const char* VertexShader = R"(
attribute vec2 position;
attribute vec4 color;
attribute vec2 uv;
uniform vec2 scale;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    vColor = color;
    vUv = uv;
    gl_Position = vec4(position * scale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// Picture and vertex colour are multiplied, so with the one-pixel white texture a shape without a
// picture shows its plain vertex colours.
constexpr const char* FragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    gl_FragColor = texture2D(picture, vUv) * vColor;
}
)";

enum Attribute : GLuint { PositionAttribute = 0, ColorAttribute = 1, UvAttribute = 2 };

// Gives 0 on failure, with the compiler's message in the log, cut to fit 512 bytes with its
// closing zero.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 512> text{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        Log::write(std::string("shader did not compile: ") + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, VertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, FragmentShader);
    if (vertex == 0 || fragment == 0) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute places take effect at the next link, so they are set before it; paint can then use
    // the enum's numbers without asking the program.
    glBindAttribLocation(program, PositionAttribute, "position");
    glBindAttribLocation(program, ColorAttribute, "color");
    glBindAttribLocation(program, UvAttribute, "uv");
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here and goes when the program
    // does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::write("shaders did not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Bound, with nothing in it yet.
GLuint newTexture(bool smooth) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Sizes that are not powers of two draw in WebGL 1 only when clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLuint makeTexture(int width, int height, const std::uint8_t* rgba, bool smooth) {
    const GLuint texture = newTexture(smooth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

// A texture's WebGL texture: made from pixels in memory at once, or from a file once the browser
// has decoded it.
class GlUpload : public TextureUpload {
  public:
    GlUpload(GLuint made, std::weak_ptr<char> painter) : texture(made), painterAlive(std::move(painter)) {}
    GlUpload(const ScaledFile& file, bool smooth, std::weak_ptr<char> painter)
        : decoding(std::make_unique<BrowserPicture>(file.file)), source(file), smoothed(smooth),
          painterAlive(std::move(painter)) {}
    ~GlUpload() override {
        // A texture can outlive the painter that uploaded it. Once the painter is gone its weak
        // pointer has expired, and the name is not passed to WebGL.
        if (texture != 0 && !painterAlive.expired()) {
            glDeleteTextures(1, &texture);
        }
    }
    GlUpload(const GlUpload&) = delete;
    GlUpload& operator=(const GlUpload&) = delete;

    // False while the browser is still decoding; then the picture is on WebGL, or, from a file
    // the browser could not decode, there is no texture and the file is logged.
    bool landed() {
        if (!decoding) {
            return true;
        }
        const BrowserPicture::State state = decoding->state();
        if (state == BrowserPicture::State::Decoding) {
            return false;
        }
        if (state == BrowserPicture::State::Decoded) {
            // newTexture leaves the new texture bound, which is what uploadToBoundTexture fills.
            // The binding is not restored afterwards; drawBatch binds its own texture before each
            // draw.
            texture = newTexture(smoothed);
            if (!decoding->uploadToBoundTexture(source.width, source.height)) {
                glDeleteTextures(1, &texture);
                texture = 0;
            }
        }
        // Reached with 0 both after a failed decode and when the bitmap was not of the expected
        // size. Dropping the decoder below makes later calls return at once, so the line is logged
        // once.
        if (texture == 0) {
            Log::write("texture not loaded: " + source.file.string());
        }
        decoding.reset();
        return true;
    }
    // 0 until it has landed.
    GLuint name() const { return texture; }

  private:
    GLuint texture = 0;
    std::unique_ptr<BrowserPicture> decoding;
    ScaledFile source;
    bool smoothed = true;
    std::weak_ptr<char> painterAlive;
};

// Whether the triangles' bounds reach into the viewport (a letterbox's frame bars lie outside).
bool inSight(std::span<const Vertex> vertices, int width, int height) {
    if (vertices.empty()) {
        return false;
    }
    const auto [left, right] = std::minmax_element(
        vertices.begin(), vertices.end(), [](const Vertex& p, const Vertex& q) { return p.x < q.x; });
    const auto [top, bottom] = std::minmax_element(
        vertices.begin(), vertices.end(), [](const Vertex& p, const Vertex& q) { return p.y < q.y; });
    // Touching an edge is not enough: in a viewport 100 wide, triangles from x 100 to 120 are out
    // of sight. Bounds may also reach in where no triangle does, which at worst waits for a
    // picture that does not show.
    return right->x > 0 && bottom->y > 0 && left->x < static_cast<float>(width) &&
           top->y < static_cast<float>(height);
}

// Counts from 1, so 0 is never a painter's id.
std::uint64_t nextPainterId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Clearing obeys the scissor rectangle but not the viewport, which is how paint gives the bars and
// the design area different colours.
void clearTo(Color color) {
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace

GlPainter::GlPainter() : program(link()), id(nextPainterId()), alive(std::make_shared<char>(0)) {
    if (program == 0) {
        return;
    }
    scaleUniform = glGetUniformLocation(program, "scale");
    // glUniform1i sets the uniform of the program in use, so this has to come first. The sampler
    // stays on texture unit 0, the one paint activates.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glGenBuffers(1, &buffer);
    constexpr std::array<std::uint8_t, 4> opaqueWhite{255, 255, 255, 255};
    white = makeTexture(1, 1, opaqueWhite.data(), false);
}

GlPainter::~GlPainter() {
    if (program != 0) {
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &buffer);
        glDeleteProgram(program);
    }
}

void GlPainter::setOutputScale(float outputScale) {
    // Zero, negative and NaN scales all become 1. A NaN kept here would differ from itself in
    // needsUpload and upload scale-following textures again on every check.
    scale = outputScale > 0 ? outputScale : 1;
}

bool GlPainter::needsUpload(const Texture& texture) const {
    const Texture::UploadSlot& slot = texture.uploadSlot();
    return slot.ownerId != id || slot.version != texture.version() ||
           (texture.followsOutputScale() && slot.outputScale != scale);
}

bool GlPainter::pictureReady(const Texture& texture) {
    if (needsUpload(texture)) {
        startUpload(texture);
    }
    auto* made = static_cast<GlUpload*>(texture.uploadSlot().upload.get());
    // No upload means the texture had no pixels to send, so there is nothing to wait for. A failed
    // decode counts as landed too; neither can hold the frame back forever.
    return !made || made->landed();
}

bool GlPainter::picturesReady(const DrawList& list, const Viewport& viewport) {
    bool ready = true;
    for (const DrawItem& item : list.items()) {
        // Every picture is started on its way; only those in sight hold the frame back.
        if (item.texture && !pictureReady(*item.texture) &&
            inSight(list.verticesOf(item), viewport.width, viewport.height)) {
            ready = false;
        }
    }
    return ready;
}

// The nearest set as it is: the GPU scales it the rest of the way as it draws. A picture from a
// file never enters the heap (WebAssembly's memory never shrinks back from a peak); pixels in
// memory go at once, and WebGL keeps its own copy of them.
void GlPainter::startUpload(const Texture& texture) {
    Texture::UploadSlot& slot = texture.uploadSlot();
    // The old texture or unfinished decode goes first, so two copies are not held at once. Until
    // the new one lands, textureFor gives 0.
    slot.upload.reset();
    if (const ScaledFile* file = texture.fileToRead(scale)) {
        slot.upload = std::make_unique<GlUpload>(*file, texture.smooth, alive);
    } else if (const Image& image = texture.imageNear(scale); image.width > 0 && image.height > 0) {
        slot.upload = std::make_unique<GlUpload>(
            makeTexture(image.width, image.height, image.rgba.data(), texture.smooth), alive);
        texture.releasePixels();
    }
    // Stamped even when nothing was uploaded, so an empty picture is not tried again until its
    // version, the painter or a scale it follows changes.
    slot.ownerId = id;
    slot.version = texture.version();
    slot.outputScale = scale;
}

// Every item's triangles unrolled into the frame's buffer and grouped into batches.
void GlPainter::collect(const DrawList& list) {
    streamed.clear();
    batches.clear();
    for (const DrawItem& item : list.items()) {
        // Skipped before batching, so a hidden item between two alike does not split their batch.
        if (item.indexCount == 0 || (item.clip && item.clip->rect.empty() && !item.clip->inverted)) {
            continue;
        }
        // Only neighbours are joined, since blending depends on draw order. Items with textures A,
        // A, B, A, no clip and 6 indices each give three batches, starting at 0, 12 and 18 with
        // counts 12, 6 and 6.
        if (batches.empty() || batches.back().texture != item.texture || batches.back().clip != item.clip) {
            batches.push_back({item.texture, item.clip, static_cast<GLint>(streamed.size()), 0});
        }
        const std::span<const Vertex> vertices = list.verticesOf(item);
        for (const int index : list.indicesOf(item)) {
            streamed.push_back(vertices[static_cast<std::size_t>(index)]);
        }
        batches.back().count += static_cast<GLsizei>(item.indexCount);
    }
}

GLuint GlPainter::textureFor(const Texture* texture) const {
    if (!texture) {
        return white;
    }
    const auto* made = static_cast<const GlUpload*>(texture->uploadSlot().upload.get());
    // 0 tells drawBatch to skip the batch. An upload that is out of date or belongs to another
    // painter counts as none.
    return made && !needsUpload(*texture) ? made->name() : 0;
}

void GlPainter::paint(const DrawList& list, const Viewport& viewport, int outputWidth, int outputHeight,
                      Color background, Color bars) {
    calls = 0;
    if (!ready() || viewport.width <= 0 || viewport.height <= 0) {
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, outputWidth, outputHeight);
    // The first clear covers the whole output with the scissor test off; the second, inside the
    // scissor, covers the viewport alone.
    clearTo(bars);
    glEnable(GL_SCISSOR_TEST);
    scissor({0, 0, viewport.width, viewport.height}, viewport, outputHeight);
    clearTo(background);

    collect(list);
    // WebGL measures y from the bottom: with an output 1000 high, a viewport at y 100 and 700 high
    // starts at 1000 - 100 - 700 = 200.
    glViewport(viewport.x, outputHeight - viewport.y - viewport.height, viewport.width, viewport.height);
    glUseProgram(program);
    // For a viewport 800 by 600, x 800 becomes 800 * 2 / 800 - 1 = 1 and y 600 becomes 600 * -2 /
    // 600 + 1 = -1, the bottom right corner.
    glUniform2f(scaleUniform, 2.0f / static_cast<float>(viewport.width),
                -2.0f / static_cast<float>(viewport.height));
    glEnable(GL_BLEND);
    // Straight alpha, as the desktop renderer blends; the canvas itself stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamed.size() * sizeof(Vertex)), streamed.data(),
                 GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(PositionAttribute);
    glEnableVertexAttribArray(ColorAttribute);
    glEnableVertexAttribArray(UvAttribute);
    // The pointers refer to the buffer bound above, so the offsets count bytes within one Vertex.
    glVertexAttribPointer(PositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.
    glVertexAttribPointer(ColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(UvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches) {
        drawBatch(batch, viewport, outputHeight);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlPainter::drawBatch(const Batch& batch, const Viewport& viewport, int outputHeight) {
    const GLuint texture = textureFor(batch.texture);
    if (texture == 0) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (!batch.clip) {
        // Set again even without a clip, because the batch before may have left its own rectangle.
        scissor({0, 0, viewport.width, viewport.height}, viewport, outputHeight);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++calls;
        return;
    }
    const ClipRegions regions = clipRegions(*batch.clip, viewport.width, viewport.height);
    // The same triangles are drawn once per part, each cut to its rectangle and counted as a call.
    // Overlapping parts would blend translucent pixels twice.
    for (int i = 0; i < regions.count; ++i) {
        scissor(regions.parts[static_cast<std::size_t>(i)], viewport, outputHeight);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++calls;
    }
}

// Viewport pixels from the top left to the drawing buffer's pixels from the bottom left.
void GlPainter::scissor(const PixelRect& part, const Viewport& viewport, int outputHeight) {
    // With an output 1000 high, a viewport at y 100 and a part at y 50, 200 high, the lower edge
    // lies at 1000 - 350 = 650.
    glScissor(viewport.x + part.x, outputHeight - (viewport.y + part.y + part.height), part.width,
              part.height);
}

} // namespace engine
