#pragma once
#include <filesystem>

namespace engine {
class HeadlessBackend;
}

namespace orbtangle {

class GameRuntime;

// Every page and every window, one PNG each in `folder`, named by number and screen: the pages
// one after the other (the level map with a sample of levels), then the game page with a dealt
// board and a score, and over it each of its windows and the tip banner, then a prompt, the
// level-file update view and a host toast. For reviewing the look of the whole game at a glance;
// false when a picture could not be written.
bool writeReviewSheet(GameRuntime& runtime, engine::HeadlessBackend& backend,
                      const std::filesystem::path& folder);

} // namespace orbtangle
