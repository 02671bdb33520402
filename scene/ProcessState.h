#pragma once

namespace scene {

// The whole game's class-wide state as a fresh process has it: the framework's, a fresh game
// data with its configuration and levels, the service addresses and the debug switch, the
// exchange limits and port map, the bridge factory, the window registry and the file loader.
// One call between tests, or before a second game in the same process.
void resetProcessState();

} // namespace scene
