#include "vellumo-cat/WarmHeap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace vellumo {

void warmHeap(std::size_t bytes) {
    // From the heap itself rather than a mapping of its own, and kept there when freed (as the
    // picture export wants its memory kept anyway).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    void* memory = std::malloc(bytes);
    if (memory == nullptr) {
        return;
    }
    constexpr std::uintptr_t kPage = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(memory) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kPage - 1);
    // An older kernel refuses; the pages are then paid for when first used, as without this.
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
    std::free(memory);
}

} // namespace vellumo
