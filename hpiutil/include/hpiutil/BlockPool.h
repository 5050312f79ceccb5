// Output blocks of extracted files. Callers extract one file after another and close each before the
// next, so a few released large blocks are kept for reuse: fresh memory for every file costs a page fault
// per 4 KiB, as much as inflating it. Small blocks come straight from the allocator, which reuses them
// without faults and without a lock that threads extracting side by side would contend for.
#ifndef HPIUTIL_BLOCKPOOL_H
#define HPIUTIL_BLOCKPOOL_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace hpiutil {

class BlockPool {
public:
    static BlockPool &instance();

    // At least size bytes; null when memory is short.
    uint8_t *acquire(size_t size);
    // Takes back a block from acquire (kept or freed); only blocks from acquire may be given.
    void release(uint8_t *block);

private:
    struct Block {
        uint8_t *start; // the allocation, which begins with the capacity
        size_t capacity;
    };

    static constexpr size_t kSmallBlock = size_t(256) << 10;
    static constexpr size_t kKeptBlocks = 4;
    static constexpr size_t kKeptBytes = size_t(64) << 20;

    std::mutex m_mutex;
    std::vector<Block> m_kept;
    size_t m_keptBytes = 0;
};

} // namespace hpiutil

#endif
