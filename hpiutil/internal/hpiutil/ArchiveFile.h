// An archive opened for reading: the header and the whole directory are read and checked once, the file
// stays open for extraction.
#ifndef HPIUTIL_ARCHIVEFILE_H
#define HPIUTIL_ARCHIVEFILE_H

#include "base/FileAccess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

struct ArchiveEntry {
    std::string name;
    bool isDirectory = false;
    uint32_t size = 0;       // a file's size once decompressed
    uint32_t dataOffset = 0; // where a file's data (or chunk table) starts
    uint8_t compression = 0;
    std::vector<ArchiveEntry> children;
    // Child numbers sorted by name without regard to case; of names equal that way, in directory order.
    std::vector<uint32_t> byName;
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

    // Files of the whole tree, depth first, in directory order.
    const std::vector<ListedFile> &files() const { return m_files; }
    // Files and directories of the whole tree, depth first, in directory order, each directory before its
    // contents.
    const std::vector<WalkedEntry> &entries() const { return m_entries; }
    // A file or directory by inner path, components matched without regard to case; "" is the root.
    const ArchiveEntry *find(std::string_view innerPath) const;

    // The file's bytes followed by one zero byte; null when the data is broken. Throws std::bad_alloc.
    std::unique_ptr<uint8_t[]> extract(const ArchiveEntry &file) const;

private:
    friend class DirectoryParser;
    friend class ChunkDecoder;

    // Reads with the outer encryption removed; the directory block is served from memory.
    bool readAt(uint64_t offset, uint8_t *buffer, size_t count) const;
    void listFiles(const ArchiveEntry &dir, const std::string &prefix, int32_t parent);

    prospectra::ReadOnlyFile m_file;
    uint8_t m_key = 0;
    uint64_t m_blockStart = 0;
    std::vector<uint8_t> m_block;
    ArchiveEntry m_root;
    std::vector<ListedFile> m_files;
    std::vector<WalkedEntry> m_entries;
};

bool sameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace prospectra

#endif
