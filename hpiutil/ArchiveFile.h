// An archive opened for reading: the header and the whole directory are read and checked once, the file
// stays open for extraction.
#ifndef HPIUTIL_ARCHIVEFILE_H
#define HPIUTIL_ARCHIVEFILE_H

#include "hpiutil/PlatformFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hpiutil {

struct ArchiveEntry {
    std::string name;
    bool isDirectory = false;
    uint32_t size = 0;       // a file's size once decompressed
    uint32_t dataOffset = 0; // where a file's data (or chunk table) starts
    uint8_t compression = 0;
    std::vector<ArchiveEntry> children;
    // Child numbers plus one by a hash of their names without regard to case, open addressing, for large
    // directories; empty for small ones.
    std::vector<uint32_t> index;
};

// One chunk of a file as the benchmark compares it with the bare decompressors: method and payload with
// the encryption removed.
struct ChunkPayload {
    uint8_t method;
    uint32_t decompressedSize;
    std::vector<uint8_t> payload;
};

struct ListedFile {
    std::string path; // full inner path, backslashes
    const ArchiveEntry *entry;
};

// An entry of the whole tree in walking order. Its place in that order names it even where a path cannot:
// two directories whose names differ only in case.
struct WalkedEntry {
    const ArchiveEntry *entry;
    int32_t parent; // the place of its directory, -1 for the root
};

class ArchiveFile {
public:
    static std::unique_ptr<ArchiveFile> open(const std::string &path);

    const ArchiveEntry &root() const { return m_root; }
    // Files of the whole tree, depth first, in directory order.
    const std::vector<ListedFile> &files() const { return m_files; }
    // Files and directories of the whole tree, depth first, in directory order, each directory before its
    // contents.
    const std::vector<WalkedEntry> &entries() const { return m_entries; }
    // A file or directory by inner path, components matched without regard to case; "" is the root.
    const ArchiveEntry *find(std::string_view innerPath) const;

    // The file's bytes followed by one zero byte, in a block to hand back to BlockPool::release; null
    // when the data is broken.
    uint8_t *extract(const ArchiveEntry &file) const;

    // The file's chunks, checked as extraction checks them; false for a stored or broken file.
    bool chunkPayloads(const ArchiveEntry &file, std::vector<ChunkPayload> &chunks) const;

private:
    friend class DirectoryParser;
    friend class ChunkDecoder;

    // Reads with the outer encryption removed; the directory block is served from memory, small reads
    // through a window of the file.
    bool readAt(uint64_t offset, uint8_t *buffer, size_t count) const;
    bool readThroughWindow(uint64_t offset, uint8_t *buffer, size_t count) const;
    void listFiles(const ArchiveEntry &dir, const std::string &prefix, int32_t parent);

    ReadOnlyFile m_file;
    uint8_t m_key = 0;
    uint64_t m_blockStart = 0;
    std::vector<uint8_t> m_block;
    // Files are mostly small and stored one after the other, so one read of the file serves the chunk
    // tables and chunks of many: a system call per chunk would cost more than inflating it. Each thread
    // has a window of its own, which names its archive by this number (addresses are used again).
    uint64_t m_serial = 0;
    ArchiveEntry m_root;
    std::vector<ListedFile> m_files;
    std::vector<WalkedEntry> m_entries;
};

bool sameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace hpiutil

#endif
