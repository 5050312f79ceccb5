#include "base/LargeBlocks.h"

#include "LargeBlocksPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace prospectra {

namespace {

// The size of a large page where the system has them.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t roundToLargePages(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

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
        header = static_cast<BlockHeader *>(largeblocks::mapZeroedPages(mapped));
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
        largeblocks::unmapPages(header, header->mappedBytes);
    else
        std::free(header);
}

} // namespace prospectra
