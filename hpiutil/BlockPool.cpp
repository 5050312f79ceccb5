#include "hpiutil/BlockPool.h"

#include <algorithm>
#include <cstdlib>

namespace hpiutil {

BlockPool &BlockPool::instance()
{
    static BlockPool *pool = new BlockPool(); // never destroyed, like the handle table
    return *pool;
}

uint8_t *BlockPool::acquire(size_t size)
{
    std::lock_guard lock(m_mutex);
    auto best = m_kept.end();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        if (it->capacity >= size && (best == m_kept.end() || it->capacity < best->capacity))
            best = it;
    Block block{nullptr, size};
    if (best != m_kept.end()) {
        block = *best;
        m_keptBytes -= best->capacity;
        m_kept.erase(best);
    } else {
        block.data = static_cast<uint8_t *>(std::malloc(std::max<size_t>(size, 1)));
        if (!block.data)
            return nullptr;
    }
    m_handedOut[block.data] = block.capacity;
    return block.data;
}

void BlockPool::release(uint8_t *data)
{
    std::lock_guard lock(m_mutex);
    auto it = m_handedOut.find(data);
    if (it == m_handedOut.end())
        return;
    Block block{data, it->second};
    m_handedOut.erase(it);
    if (block.capacity > kKeptBytes) {
        std::free(block.data);
        return;
    }
    m_kept.push_back(block);
    m_keptBytes += block.capacity;
    // Keep the largest blocks: they serve every smaller file.
    while (m_kept.size() > kKeptBlocks || m_keptBytes > kKeptBytes) {
        auto smallest = std::min_element(m_kept.begin(), m_kept.end(),
                                         [](const Block &a, const Block &b) { return a.capacity < b.capacity; });
        m_keptBytes -= smallest->capacity;
        std::free(smallest->data);
        m_kept.erase(smallest);
    }
}

} // namespace hpiutil
