#include "LargeBlocksPlatform.h"

#include <windows.h>

#include <new>

namespace prospectra {

// Committed pages come zeroed. Large pages need a privilege that ordinary users lack: plain pages.
void *largeblocks::mapZeroedPages(std::size_t bytes) {
    void *block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void largeblocks::unmapPages(void *block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }

} // namespace prospectra
