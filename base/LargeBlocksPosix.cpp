#include "LargeBlocksPlatform.h"

#include <sys/mman.h>

#include <new>

namespace prospectra {

// Fresh anonymous pages are zero already: no pass over them here.
void *largeblocks::mapZeroedPages(std::size_t mapped) {
    void *block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    madvise(block, mapped, MADV_HUGEPAGE); // only advice: where large pages are off, nothing changes
    return block;
}

void largeblocks::unmapPages(void *block, std::size_t bytes) { munmap(block, bytes); }

} // namespace prospectra
