#include "windows/UHttpFileReader.h"

#include "net/UHttp.h"
#include "tests/net/NetTestSupport.h"

using net::UHttp;

namespace nettest {
namespace {

// A reader on a view's object, with the file service on a real server.
class UHttpFileReaderTest : public datatest::GameDataTest {
  protected:
    UHttpFileReaderTest() {
        engine::Paths::overrideUserDataDir(folder);
        world.clock().useVirtual(1.0 / 60);
    }
    ~UHttpFileReaderTest() override { engine::Paths::clearUserDataDirOverride(); }

    // The loader the reader runs under the view, if any is left.
    engine::Ref<UHttp> loaderUnderView() const {
        for (const auto& child : view.children()) {
            if (auto* loader = child->getComponent<UHttp>()) {
                return loader;
            }
        }
        return nullptr;
    }

    TestHttpServer files{[](const ReceivedRequest&) { return CannedReply{.body = "1|2|3"}; }};
    engine::World world;
    engine::SceneObject& view = world.create("UpdateView");
};

TEST_F(UHttpFileReaderTest, DestroyingTheReaderCancelsTheReadAndRemovesItsLoader) {
    bool called = false;
    auto reader = std::make_unique<UHttpFileReader>(view);
    reader->read({"levels.txt", false, false, files.url("/GameConfig/")},
                 {[&called](const std::string&) { called = true; }, [&called] { called = true; }});
    const engine::Ref<UHttp> loader = loaderUnderView();
    ASSERT_TRUE(loader);
    // Destroyed while the request is in flight: a local server may answer within a frame or two.
    reader.reset();
    world.step();
    EXPECT_FALSE(loader);
    // Long enough for the reply to have come back had the read gone on.
    stepUntil(
        world, [] { return false; }, 0.3);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace nettest
