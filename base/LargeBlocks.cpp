#include "base/LargeBlocks.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace prospectra {

namespace {

// The size of a large page where the system has them.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t roundToLargePages(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

// Fresh anonymous pages are zero already: no pass over them here.
void *mapLargePages(std::size_t mapped) {
    void *block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    madvise(block, mapped, MADV_HUGEPAGE); // only advice: where large pages are off, nothing changes
    return block;
}

// Every block starts with this header, so that release knows how the block was obtained. It takes the
// alignment calloc promises, which keeps the caller's memory aligned for any fundamental type; the loops
// over pictures and planes load and store unaligned and need no more.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t mappedBytes; // 0: from calloc
};

} // namespace

void *allocateZeroed(std::size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(BlockHeader) - kLargePage)
        throw std::bad_alloc();
    const std::size_t total = sizeof(BlockHeader) + (bytes ? bytes : 1);
    BlockHeader *header = nullptr;
    if (total >= kLargePage) {
        const std::size_t mapped = roundToLargePages(total);
        header = static_cast<BlockHeader *>(mapLargePages(mapped));
        header->mappedBytes = mapped;
    } else {
        header = static_cast<BlockHeader *>(std::calloc(1, total));
        if (!header)
            throw std::bad_alloc();
    }
    return header + 1;
}

void releaseZeroed(void *block) {
    if (!block)
        return;
    BlockHeader *header = static_cast<BlockHeader *>(block) - 1;
    if (header->mappedBytes)
        munmap(header, header->mappedBytes);
    else
        std::free(header);
}

} // namespace prospectra
