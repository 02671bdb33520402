/*
 * Follows a texture's pixels from its file to the renderer and out of memory again. A texture made
 * from a file starts with only its declared size, decodes when it is drawn or asked for its image,
 * and drops the decoded pixels once uploaded. Pixels set in code have no file to come back from
 * and stay. The tests watch this through the pixels in memory, the upload slot, the memory tally
 * and the log, and end with decoding many textures for a backend.
 */
#include "RenderTestSupport.h"

#include "engine/Log.h"
#include "engine/MemoryTally.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/sdl/SdlPainter.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

using namespace engine;
using namespace engine::testing;

namespace {

// A 10 × 10 picture with a different colour in each quarter, so a misplaced or swapped channel
// shows.
Image quarters() {
    return paintedTexture(10, 10,
                          [](int x, int y) {
                              if (y < 5) {
                                  return x < 5 ? Red : Green;
                              }
                              return x < 5 ? Blue : Pixel{200, 100, 50, 255};
                          })
        ->image();
}

class LazyTexture : public RenderTest {
  protected:
    // The body runs after all members are made, so the folder and the path already exist when the
    // picture is written.
    LazyTexture() { EXPECT_TRUE(Files::writeBytes(file, *Png::encode(quarters()))); }

    // The texture fills the view, hard edged.
    void show(std::shared_ptr<Texture> texture) {
        // Without smoothing the enlarged picture has no blended edges, so pixels can be compared
        // exactly.
        texture->smooth = false;
        sprite.setTexture(std::move(texture));
    }

    SpriteRenderer& sprite = [this]() -> SpriteRenderer& {
        auto& r = world.create("sprite").addComponent<SpriteRenderer>();
        // Ten pixels at 2.5 per unit make 4 units, the whole width of the view; each texture pixel
        // covers 4 × 4 output pixels.
        r.pixelsPerUnit = 2.5f;
        return r;
    }();

    const testsupport::ScratchFolder folder{"lazy-texture"};
    // Built from the folder, so it has to be declared after it.
    const std::filesystem::path file = folder / "quarters.png";
};

TEST_F(LazyTexture, KnowsItsSizeWithoutDecoding) {
    auto texture = Texture::fromFile(file, 10, 10);
    EXPECT_EQ(texture->width(), 10);
    EXPECT_EQ(texture->height(), 10);
    EXPECT_FALSE(texture->pixelsInMemory());
}

TEST_F(LazyTexture, DrawsTheSamePixelsAsTheDecodedImage) {
    // This copy is decoded up front and serves as the reference for the one read from the file.
    show(Texture::fromImage(quarters()));
    draw();
    const Image eager = picture;

    show(Texture::fromFile(file, 10, 10));
    draw();

    EXPECT_EQ(picture.rgba, eager.rgba);
    EXPECT_EQ(at(5, 5), Red);
    EXPECT_EQ(at(35, 35), (Pixel{200, 100, 50, 255}));
}

TEST_F(LazyTexture, LetsItsPixelsGoOnceUploadedAndDecodesThemAgainWhenAsked) {
    auto texture = Texture::fromFile(file, 10, 10);
    show(texture);
    draw();
    EXPECT_FALSE(texture->pixelsInMemory());
    EXPECT_EQ(texture->image().rgba, quarters().rgba);
}

// A page no longer shown: its art's upload goes after a while and is made again, from the file,
// when the page is shown again; art drawn meanwhile keeps its upload.
TEST_F(LazyTexture, ArtNotDrawnForAWhileIsLetGoAndDrawsTheSameWhenShownAgain) {
    auto texture = Texture::fromFile(file, 10, 10);
    show(texture);
    square("stays", Green, {1, 1, 0});
    // Other textures may already be counted, so the test works with differences from here.
    const std::size_t before = MemoryTally::now(MemoryUse::DrawnTextures);
    draw();
    const Image shown = picture;
    const std::size_t uploaded = MemoryTally::now(MemoryUse::DrawnTextures);
    const std::size_t quartersBytes = 10 * 10 * 4;
    // Strictly more than the quarters' 400 bytes, because the green square has an upload too. That
    // one must survive the wait below.
    ASSERT_GT(uploaded - before, quartersBytes);

    sprite.sceneObject().setActive(false);
    // The extra 60 paints keep the test from depending on the exact paint in which the release
    // falls. The green square is drawn in each of them and so never becomes idle.
    for (std::uint64_t i = 0; i < SdlPainter::IdlePaintsBeforeRelease + 60; ++i) {
        draw();
    }
    EXPECT_EQ(MemoryTally::now(MemoryUse::DrawnTextures), uploaded - quartersBytes);
    EXPECT_FALSE(texture->pixelsInMemory());

    sprite.sceneObject().setActive(true);
    draw();
    EXPECT_EQ(picture.rgba, shown.rgba);
    // Equal to the earlier total, so the upload was made again once and nothing was left behind or
    // counted twice.
    EXPECT_EQ(MemoryTally::now(MemoryUse::DrawnTextures), uploaded);
}

// The frame bars above and below the design area, a page slid away: never decoded until seen.
TEST_F(LazyTexture, OneWhollyOutsideTheViewIsNeitherDecodedNorUploaded) {
    auto texture = Texture::fromFile(file, 10, 10);
    show(texture);
    // The sprite reaches 2 units from its middle and so does the view, so at 4.5 there is a gap of
    // half a unit: sideways, below, and on both axes at once.
    for (const Vec3 away : {Vec3{4.5f, 0, 0}, Vec3{0, -4.5f, 0}, Vec3{-4.5f, 4.5f, 0}}) {
        sprite.sceneObject().setLocalPosition(away);
        draw();
        // Both checks are needed: a texture that was decoded and uploaded would also have no
        // pixels in memory afterwards.
        EXPECT_EQ(texture->uploadSlot().upload, nullptr);
        EXPECT_FALSE(texture->pixelsInMemory());
    }
    sprite.sceneObject().setLocalPosition({3.5f, 0, 0}); // its left edge half a unit inside
    draw();
    EXPECT_NE(texture->uploadSlot().upload, nullptr);
    EXPECT_EQ(at(39, 35), (Pixel{0, 0, 255, 255})) << "its left column, bottom half: blue";
}

TEST_F(LazyTexture, PixelsMadeInCodeStayAfterTheUpload) {
    auto texture = Texture::fromImage(quarters());
    show(texture);
    draw();
    EXPECT_TRUE(texture->pixelsInMemory());
}

TEST_F(LazyTexture, ReplacedPixelsAreNotReadFromTheFileAgain) {
    auto texture = Texture::fromFile(file, 10, 10);
    // The new image takes over the size as well, 4 instead of 10. At 2.5 pixels per unit it covers
    // 16 output pixels around the centre, which still includes (20, 20).
    texture->setImage(solidTexture(White, 4)->image());
    show(texture);
    draw();
    EXPECT_TRUE(texture->pixelsInMemory());
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(at(20, 20), White);
}

TEST_F(LazyTexture, AFileOfAnotherSizeGivesNoPixels) {
    LogCapture log;
    // The file is 10 wide but declared as 12. Layout relies on the declared size, so a mismatch
    // counts as a failed read and is logged with the path.
    auto texture = Texture::fromFile(file, 12, 10);
    EXPECT_TRUE(texture->image().rgba.empty());
    EXPECT_TRUE(log.contains(file.string()));
}

// Drawn again and again, a bad file is reported once.
TEST_F(LazyTexture, AMissingFileDrawsNothingAndIsReportedOnce) {
    LogCapture log;
    auto texture = Texture::fromFile(folder / "missing.png", 10, 10);
    show(texture);
    draw();
    draw();
    EXPECT_EQ(at(20, 20), Black);
    // Letting the pixels go does not forget the failure: asking again gives an empty image without
    // a second report.
    texture->releasePixels();
    EXPECT_TRUE(texture->image().rgba.empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

// A backend's uploads: each decoded file once to `use`, then once to `finished` on the calling
// thread; a file that cannot be read to neither, and logged once.
TEST_F(LazyTexture, EachDecodedFileIsHandedOverOnceOnTheCallingThread) {
    LogCapture log;
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 6; ++i) {
        // Five textures share one file but are separate objects, and each is decoded for itself.
        // Only the same object listed twice is decoded once.
        textures.push_back(Texture::fromFile(i == 3 ? folder / "missing.png" : file, 10, 10));
    }
    std::vector<const Texture*> all;
    for (const auto& texture : textures) {
        all.push_back(texture.get());
    }
    all.push_back(textures[0].get()); // twice: decoded once
    std::mutex lock;
    // Sized after the duplicate is added: the callbacks get a position in the list, and there are
    // seven.
    std::vector<int> used(all.size(), 0);
    std::vector<int> finished(all.size(), 0);
    bool finishedElsewhere = false;
    bool finishedBeforeUse = false;
    const std::thread::id caller = std::this_thread::get_id();
    Texture::decodeEach(
        all, 1,
        [&](std::size_t i, Image decoded) {
            // This callback may run on several threads at once, so the lock guards the counters
            // shared with the other one.
            const std::lock_guard<std::mutex> hold(lock);
            EXPECT_EQ(decoded.rgba, quarters().rgba);
            ++used[i];
        },
        [&](std::size_t i) {
            const std::lock_guard<std::mutex> hold(lock);
            finishedElsewhere = finishedElsewhere || std::this_thread::get_id() != caller;
            // Checked for each texture by itself; the order between different textures is left
            // open.
            finishedBeforeUse = finishedBeforeUse || used[i] == 0;
            ++finished[i];
        });
    // Position 3 is the missing file and position 6 the repeated texture; neither callback hears
    // of them.
    const std::vector<int> once{1, 1, 1, 0, 1, 1, 0};
    EXPECT_EQ(used, once);
    EXPECT_EQ(finished, once);
    EXPECT_FALSE(finishedElsewhere);
    EXPECT_FALSE(finishedBeforeUse);
    EXPECT_FALSE(textures[0]->pixelsInMemory()) << "the backend keeps what it made";
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
