#pragma once
// A small archive written byte by byte, independent of the library's writer: root -> directory "d" ->
// file "f.txt", whose data is one chunk. Tests damage single fields of it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ChunkSpec {
    uint8_t method = 0;                 // 0 stored, 1 LZ77, 2 zlib
    std::vector<uint8_t> payload = {'h', 'e', 'l', 'l', 'o'}; // plain payload
    uint32_t decompressedSize = 5;
    uint32_t fileSize = 5;              // in the file record
    bool innerEncryption = false;
    uint8_t headerKey = 0;              // outer encryption
};

// Offsets of the fields the damage cases patch.
namespace handmade {
constexpr size_t kDirectoryEnd = 8;     // header: offset past the directory block
constexpr size_t kRootEntries = 24;     // root record: offset of its entry array
constexpr size_t kRootEntry = 28;       // entry of directory "d"
constexpr size_t kDirRecord = 39;       // record of directory "d"
constexpr size_t kFileEntry = 47;       // entry of "f.txt"
constexpr size_t kFileRecord = 62;      // file record of "f.txt"
constexpr size_t kChunkTable = 71;
constexpr size_t kChunk = 75;
constexpr size_t kPayload = kChunk + 19;
} // namespace handmade

inline void put32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline void patch32(std::vector<uint8_t> &bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

inline std::vector<uint8_t> handMadeArchive(const ChunkSpec &chunk = {})
{
    using namespace handmade;
    std::vector<uint8_t> stored = chunk.payload;
    if (chunk.innerEncryption)
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i] = uint8_t((stored[i] ^ (i & 255)) + (i & 255));
    uint32_t sum = 0;
    for (uint8_t b : stored)
        sum += b;

    std::vector<uint8_t> a;
    put32(a, 0x49504148);            // "HAPI"
    put32(a, 0x00010000);            // version
    put32(a, uint32_t(kChunkTable)); // directory ends where the file data starts
    put32(a, chunk.headerKey);
    put32(a, 20);                    // directory block start
    put32(a, 1);                     // 20: root record: one entry
    put32(a, uint32_t(kRootEntry));  //     at 28
    put32(a, 37);                    // 28: entry: name at 37
    put32(a, uint32_t(kDirRecord));  //     directory record at 39
    a.push_back(1);                  //     a directory
    a.insert(a.end(), {'d', 0});     // 37: name
    put32(a, 1);                     // 39: record of "d": one entry
    put32(a, uint32_t(kFileEntry));  //     at 47
    put32(a, 56);                    // 47: entry: name at 56
    put32(a, uint32_t(kFileRecord)); //     file record at 62
    a.push_back(0);                  //     a file
    a.insert(a.end(), {'f', '.', 't', 'x', 't', 0}); // 56: name
    put32(a, uint32_t(kChunkTable)); // 62: file record: data at 71
    put32(a, chunk.fileSize);         //     size once decompressed
    a.push_back(chunk.method == 0 ? 1 : chunk.method); // chunked
    put32(a, uint32_t(19 + stored.size())); // 71: chunk table: one chunk
    a.insert(a.end(), {'S', 'Q', 'S', 'H', 2, chunk.method, uint8_t(chunk.innerEncryption ? 1 : 0)}); // 75
    put32(a, uint32_t(stored.size()));
    put32(a, chunk.decompressedSize);
    put32(a, sum);
    a.insert(a.end(), stored.begin(), stored.end()); // 94: payload

    if (chunk.headerKey != 0) {
        uint8_t k = uint8_t((chunk.headerKey << 2) | (chunk.headerKey >> 6));
        for (size_t p = 20; p < a.size(); ++p)
            a[p] ^= uint8_t(k ^ (p & 255));
    }
    return a;
}

// A tree of stored files written byte by byte, for trees the library's writer never makes: names that differ
// only in case side by side, paths longer than the readers take. Each item is an inner path and the file's
// bytes; a path ending in a backslash is an (empty) directory. Names are matched exactly, case included.
inline std::vector<uint8_t> handMadeTree(const std::vector<std::pair<std::string, std::string>> &items)
{
    struct Node {
        std::string name;
        bool isDirectory = true;
        std::string content;
        std::vector<Node> children;
    };
    Node root;
    for (const auto &[path, content] : items) {
        Node *at = &root;
        for (size_t pos = 0; pos < path.size();) {
            size_t end = std::min(path.find('\\', pos), path.size());
            std::string name = path.substr(pos, end - pos);
            Node *next = nullptr;
            for (Node &child : at->children)
                if (child.name == name)
                    next = &child;
            if (!next) {
                next = &at->children.emplace_back();
                next->name = name;
            }
            at = next;
            if (end == path.size()) {
                at->isDirectory = false;
                at->content = content;
            }
            pos = end + 1;
        }
    }

    std::vector<uint8_t> a(20, 0);
    std::vector<std::pair<size_t, const Node *>> fileRecords;
    auto emit = [&](const Node &dir, auto &self) -> void {
        size_t entries = a.size() + 8;
        put32(a, uint32_t(dir.children.size())); // directory record: count, entry array right after it
        put32(a, uint32_t(entries));
        a.resize(entries + 9 * dir.children.size());
        for (size_t i = 0; i < dir.children.size(); ++i) {
            const Node &child = dir.children[i];
            size_t entry = entries + 9 * i;
            patch32(a, entry, uint32_t(a.size())); // name
            a.insert(a.end(), child.name.begin(), child.name.end());
            a.push_back(0);
            patch32(a, entry + 4, uint32_t(a.size())); // its directory or file record follows
            a[entry + 8] = child.isDirectory ? 1 : 0;
            if (child.isDirectory)
                self(child, self);
            else {
                fileRecords.push_back({a.size(), &child});
                a.resize(a.size() + 9); // data offset, size, compression 0: filled in below
            }
        }
    };
    emit(root, emit);
    std::vector<uint8_t> header;
    put32(header, 0x49504148); // "HAPI"
    put32(header, 0x00010000);
    put32(header, uint32_t(a.size())); // directory block ends where the file data starts
    put32(header, 0);                  // no outer key
    put32(header, 20);
    std::copy(header.begin(), header.end(), a.begin());
    for (const auto &[record, file] : fileRecords) {
        patch32(a, record, uint32_t(a.size()));
        patch32(a, record + 4, uint32_t(file->content.size()));
        a.insert(a.end(), file->content.begin(), file->content.end());
    }
    return a;
}
