// Output blocks of extracted files. Callers extract one file after another and close each before the
// next, so a few released blocks are kept for reuse: fresh memory for every file costs a page fault per
// 4 KiB, as much as inflating it.
#ifndef HPIUTIL_BLOCKPOOL_H
#define HPIUTIL_BLOCKPOOL_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace hpiutil {

class BlockPool {
public:
    static BlockPool &instance();

    // At least size bytes; null when memory is short.
    uint8_t *acquire(size_t size);
    // Takes back a block from acquire (kept or freed); any other pointer is ignored.
    void release(uint8_t *block);

private:
    struct Block {
        uint8_t *data;
        size_t capacity;
    };

    static constexpr size_t kKeptBlocks = 4;
    static constexpr size_t kKeptBytes = size_t(64) << 20;

    std::mutex m_mutex;
    std::unordered_map<uint8_t *, size_t> m_handedOut;
    std::vector<Block> m_kept;
    size_t m_keptBytes = 0;
};

} // namespace hpiutil

#endif
