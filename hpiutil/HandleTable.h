// The process-wide table behind the C interface's numbers and blocks. Callers may use the library from
// several threads, so every access is under one mutex; objects are shared so that a handle closed on one
// thread does not pull an archive from under an extraction running on another.
#ifndef HPIUTIL_HANDLETABLE_H
#define HPIUTIL_HANDLETABLE_H

#include "hpiutil/ArchiveBuilder.h"
#include "hpiutil/ArchiveFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace hpiutil {

class HandleTable {
public:
    static HandleTable &instance();

    uint32_t addArchive(std::shared_ptr<ArchiveFile> archive);
    std::shared_ptr<ArchiveFile> archive(uint32_t handle);
    bool removeArchive(uint32_t handle);

    uint32_t addBuilder(std::shared_ptr<ArchiveBuilder> builder);
    std::shared_ptr<ArchiveBuilder> builder(uint32_t handle);
    std::shared_ptr<ArchiveBuilder> takeBuilder(uint32_t handle);

    void addBlock(char *block, size_t size);
    // The size of a block handed out and not yet closed; false for any other pointer.
    bool blockSize(char *block, size_t &size);
    bool removeBlock(char *block);

private:
    uint32_t nextHandle();

    // Blocks are handed out and closed once per extracted file, possibly on several threads at once: they
    // are spread over shards with a lock each, and archives are looked up under a shared lock.
    struct BlockShard {
        std::mutex mutex;
        std::unordered_map<char *, size_t> blocks;
    };
    static constexpr size_t kBlockShards = 16;
    BlockShard &shardOf(char *block);

    std::shared_mutex m_mutex;
    uint32_t m_last = 0;
    std::map<uint32_t, std::shared_ptr<ArchiveFile>> m_archives;
    std::map<uint32_t, std::shared_ptr<ArchiveBuilder>> m_builders;
    BlockShard m_blockShards[kBlockShards];
};

} // namespace hpiutil

#endif
