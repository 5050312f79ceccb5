// The process-wide table behind the C interface's numbers and blocks. Callers may use the library from
// several threads, so every access is under one mutex, held only for the look-up itself: objects are shared
// so that a handle closed on one thread does not pull an archive from under an extraction running on
// another, and extraction runs outside the lock.
#ifndef HPIUTIL_HANDLETABLE_H
#define HPIUTIL_HANDLETABLE_H

#include "hpiutil/ArchiveBuilder.h"
#include "hpiutil/ArchiveFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace prospectra {

class HandleTable {
public:
    static HandleTable &instance();

    uint32_t addArchive(std::shared_ptr<ArchiveFile> archive);
    std::shared_ptr<ArchiveFile> archive(uint32_t handle);
    bool removeArchive(uint32_t handle);

    uint32_t addBuilder(std::shared_ptr<ArchiveBuilder> builder);
    std::shared_ptr<ArchiveBuilder> builder(uint32_t handle);
    std::shared_ptr<ArchiveBuilder> takeBuilder(uint32_t handle);

    // Keeps an extracted file of size bytes (its zero byte not counted) until removeBlock; returns its
    // first byte, the caller's name for it.
    char *addBlock(std::unique_ptr<uint8_t[]> block, size_t size);
    // The size of a block handed out and not yet closed; false for any other pointer.
    bool blockSize(char *block, size_t &size);
    // Frees the block; false for a pointer not handed out.
    bool removeBlock(char *block);

private:
    uint32_t nextHandle();

    std::mutex m_mutex;
    uint32_t m_last = 0;
    std::map<uint32_t, std::shared_ptr<ArchiveFile>> m_archives;
    std::map<uint32_t, std::shared_ptr<ArchiveBuilder>> m_builders;
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size;
    };
    std::unordered_map<char *, Block> m_blocks; // extracted files handed out, by their first byte
};

} // namespace prospectra

#endif
