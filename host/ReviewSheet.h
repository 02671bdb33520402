#pragma once
#include <filesystem>

namespace engine {
class HeadlessBackend;
}

namespace orbtangle {

class GameRuntime;

// Every page and every window, one PNG each in `folder`, named by number and screen: the pages
// one after the other, then the game page with a dealt board and a score, and over it each of
// its windows, the tip banner, a popup and the level-file update view. For reviewing the look
// of the whole game at a glance; false when a picture could not be written.
bool writeReviewSheet(GameRuntime& runtime, engine::HeadlessBackend& backend,
                      const std::filesystem::path& folder);

} // namespace orbtangle
