/*
 * Keeps the archives, builders and data blocks that callers know only by a number or a raw
 * pointer. Both kinds of number come from one counter, which the add calls advance while they hold
 * m_mutex. Look-ups hand out shared pointers, so work on an object can go on outside the lock
 * after its entry is gone. Blocks are owned by the table alone until removeBlock.
 */
#include "hpiutil/HandleTable.h"

namespace prospectra {

HandleTable &HandleTable::instance()
{
    // Never destroyed: callers may still close handles from other libraries' destructors at exit.
    static HandleTable *table = new HandleTable();
    return *table;
}

// Numbers are not reused until the 32-bit counter wraps, so a stale handle finds nothing.
uint32_t HandleTable::nextHandle()
{
    // The caller must hold m_mutex. Zero is skipped because the C interface returns it for
    // failure, and both maps are checked so that one number cannot name an archive and a builder
    // at once.
    do {
        ++m_last;
    } while (m_last == 0 || m_archives.count(m_last) || m_builders.count(m_last));
    return m_last;
}

uint32_t HandleTable::addArchive(std::shared_ptr<ArchiveFile> archive)
{
    std::lock_guard lock(m_mutex);
    uint32_t handle = nextHandle();
    m_archives.emplace(handle, std::move(archive));
    return handle;
}

std::shared_ptr<ArchiveFile> HandleTable::archive(uint32_t handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_archives.find(handle);
    return it == m_archives.end() ? nullptr : it->second;
}

bool HandleTable::removeArchive(uint32_t handle)
{
    std::lock_guard lock(m_mutex);
    return m_archives.erase(handle) != 0;
}

uint32_t HandleTable::addBuilder(std::shared_ptr<ArchiveBuilder> builder)
{
    std::lock_guard lock(m_mutex);
    uint32_t handle = nextHandle();
    m_builders.emplace(handle, std::move(builder));
    return handle;
}

std::shared_ptr<ArchiveBuilder> HandleTable::builder(uint32_t handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_builders.find(handle);
    return it == m_builders.end() ? nullptr : it->second;
}

// Finds and erases under one lock, so when two threads pack the same handle only one gets the
// builder and the other gets null.
std::shared_ptr<ArchiveBuilder> HandleTable::takeBuilder(uint32_t handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_builders.find(handle);
    if (it == m_builders.end())
        return nullptr;
    auto builder = std::move(it->second);
    m_builders.erase(it);
    return builder;
}

char *HandleTable::addBlock(std::unique_ptr<uint8_t[]> block, size_t size)
{
    // The key must be read before the block is moved into the map, which leaves the pointer null.
    char *first = reinterpret_cast<char *>(block.get());
    std::lock_guard lock(m_mutex);
    m_blocks[first] = Block{std::move(block), size};
    return first;
}

bool HandleTable::blockSize(char *block, size_t &size)
{
    std::lock_guard lock(m_mutex);
    auto it = m_blocks.find(block);
    if (it == m_blocks.end())
        return false;
    size = it->second.size;
    return true;
}

bool HandleTable::removeBlock(char *block)
{
    // Locals are destroyed in reverse order, so this must stay declared above the lock.
    std::unique_ptr<uint8_t[]> bytes; // freed after the lock is let go
    std::lock_guard lock(m_mutex);
    auto it = m_blocks.find(block);
    if (it == m_blocks.end())
        return false;
    bytes = std::move(it->second.bytes);
    m_blocks.erase(it);
    return true;
}

} // namespace prospectra
