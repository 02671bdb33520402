#include "engine/Heap.h"

#include <cstdlib> // names the C library: __GLIBC__

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::Heap {

#if defined(__GLIBC__)
namespace {
// Larger blocks than this are mapped on their own: every texture but the smallest icons.
constexpr int MappedFromBytes = 128 * 1024;
} // namespace

void keepSlackSmall() {
    mallopt(M_ARENA_MAX, 1);
    // Setting it fixes it: glibc no longer raises it to the size of each block freed.
    mallopt(M_MMAP_THRESHOLD, MappedFromBytes);
    mallopt(M_TRIM_THRESHOLD, MappedFromBytes);
}

void returnFree() {
    malloc_trim(0);
}
#else
void keepSlackSmall() {}
void returnFree() {}
#endif

} // namespace engine::Heap
