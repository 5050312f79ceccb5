/*
 * Hands out memory blocks and keeps a few large released ones for the next acquire(). The capacity
 * stored in front of each block lets release() decide from the pointer alone whether to free or
 * keep it. The mutex guards the list of kept blocks and its byte total; malloc and small blocks
 * need no lock.
 */
#include "hpiutil/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hpiutil {

namespace {

// Each block is preceded by its capacity, so that release needs no table of the blocks handed out.
constexpr size_t kHeader = 16;

uint8_t *userPart(uint8_t *start, size_t capacity)
{
    std::memcpy(start, &capacity, sizeof capacity);
    return start + kHeader;
}

size_t capacityOf(const uint8_t *data)
{
    size_t capacity = 0;
    std::memcpy(&capacity, data - kHeader, sizeof capacity);
    return capacity;
}

} // namespace

BlockPool &BlockPool::instance()
{
    static BlockPool *pool = new BlockPool(); // never destroyed, like the handle table
    return *pool;
}

uint8_t *BlockPool::acquire(size_t size)
{
    if (size > SIZE_MAX - kHeader)
        return nullptr;
    if (size > kSmallBlock) {
        std::lock_guard lock(m_mutex);
        auto best = m_kept.end();
        // Best fit: the smallest kept block that is large enough, leaving larger ones for larger
        // requests.
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (it->capacity >= size && (best == m_kept.end() || it->capacity < best->capacity))
                best = it;
        if (best != m_kept.end()) {
            Block block = *best;
            m_keptBytes -= block.capacity;
            m_kept.erase(best);
            // Records the block's full capacity, not the requested size, so reuse never shrinks
            // it.
            return userPart(block.start, block.capacity);
        }
    }
    auto *start = static_cast<uint8_t *>(std::malloc(kHeader + std::max<size_t>(size, 1)));
    return start ? userPart(start, size) : nullptr;
}

void BlockPool::release(uint8_t *data)
{
    if (!data)
        return;
    Block block{data - kHeader, capacityOf(data)};
    if (block.capacity <= kSmallBlock || block.capacity > kKeptBytes) {
        std::free(block.start);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_kept.push_back(block);
    m_keptBytes += block.capacity;
    // Keep the largest blocks: they serve every smaller file.
    while (m_kept.size() > kKeptBlocks || m_keptBytes > kKeptBytes) {
        auto smallest = std::min_element(m_kept.begin(), m_kept.end(),
                                         [](const Block &a, const Block &b) { return a.capacity < b.capacity; });
        m_keptBytes -= smallest->capacity;
        std::free(smallest->start);
        m_kept.erase(smallest);
    }
}

} // namespace hpiutil
