#pragma once

namespace engine {

// The allocator's free memory, kept small in a program that draws for hours. glibc gives each
// thread that allocates an arena of its own and, once a large block has been freed, serves
// blocks up to that size from its arenas, where freed pictures stay as slack. Elsewhere these
// do nothing.
namespace Heap {

// One arena, and large blocks (a decoded picture, a texture) mapped on their own so that
// freeing them returns them. Before the threads that decode start.
void keepSlackSmall();
// Gives the free pages inside the arenas back, after a burst of loading.
void returnFree();

} // namespace Heap
} // namespace engine
