#include "engine/CodePages.h"

#if defined(__linux__)
#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace engine::CodePages {

#if defined(__linux__)
namespace {

// Text relocations write into code segments: such an object keeps its pages.
bool writesItsCode(const dl_phdr_info& object) {
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = object.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC) {
            continue;
        }
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + header.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL ||
                (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL))) {
                return true;
            }
        }
    }
    return false;
}

// Whole pages only: a page shared with a neighbouring segment is left as it is.
void letRangeGo(std::uintptr_t start, std::uintptr_t end) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    start = (start + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end > start) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
}

// The loader's lock is held meanwhile, so no object is unloaded under it.
int letObjectGo(dl_phdr_info* object, std::size_t, void*) {
    const std::uintptr_t vdso = getauxval(AT_SYSINFO_EHDR);
    if (writesItsCode(*object)) {
        return 0;
    }
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = object->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) {
            continue;
        }
        const std::uintptr_t start = object->dlpi_addr + header.p_vaddr;
        const std::uintptr_t end = start + header.p_memsz;
        // The kernel's own page of code is not the program's to let go.
        if (vdso != 0 && start <= vdso && vdso < end) {
            continue;
        }
        letRangeGo(start, end);
    }
    return 0;
}

} // namespace

void release() {
    dl_iterate_phdr(letObjectGo, nullptr);
}
#else
void release() {}
#endif

} // namespace engine::CodePages
