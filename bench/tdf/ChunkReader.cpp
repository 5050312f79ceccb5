/*
 * Loads a whole archive into memory and walks its directory tree depth first, appending the chunks
 * of each compressed file to one list. Offsets count from the start of the archive, and reads go
 * through Bytes, which throws std::out_of_range past the end. An exception abandons the list, so
 * no partial result is returned.
 */
#include "ChunkReader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

class Bytes {
public:
    explicit Bytes(std::vector<uint8_t> data) : m_data(std::move(data)) {}
    uint32_t u32(uint64_t at) const {
        need(at, 4);
        return uint32_t(m_data[at]) | uint32_t(m_data[at + 1]) << 8 | uint32_t(m_data[at + 2]) << 16 |
               uint32_t(m_data[at + 3]) << 24;
    }
    uint8_t u8(uint64_t at) const {
        need(at, 1);
        return m_data[at];
    }
    const uint8_t *at(uint64_t offset, uint64_t count) const {
        need(offset, count);
        return m_data.data() + offset;
    }

private:
    void need(uint64_t at, uint64_t count) const {
        // Subtracting after the first test avoids the wrap that at + count could suffer.
        if (at > m_data.size() || count > m_data.size() - at)
            throw std::out_of_range("archive shorter than its offsets");
    }
    std::vector<uint8_t> m_data;
};

void readFileChunks(const Bytes &bytes, uint32_t record, std::vector<Chunk> &chunks) {
    uint32_t dataOffset = bytes.u32(record);
    uint32_t size = bytes.u32(record + 4);
    if (bytes.u8(record + 8) == 0)
        return;
    // Rounds up to 64 KiB chunks: 65536 bytes give 1, 65537 give 2, an empty file 0.
    uint32_t count = (size + 65535) / 65536;
    // The first chunk follows the table of count four-byte lengths.
    uint64_t chunkAt = uint64_t(dataOffset) + 4ull * count;
    uint32_t fileOffset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = bytes.u32(dataOffset + 4ull * i);
        bool encrypted = bytes.u8(chunkAt + 6) != 0;
        uint32_t payloadSize = bytes.u32(chunkAt + 7);
        Chunk chunk;
        chunk.method = bytes.u8(chunkAt + 5);
        chunk.inflatedSize = bytes.u32(chunkAt + 11);
        chunk.fileOffset = fileOffset;
        fileOffset += chunk.inflatedSize;
        const uint8_t *payload = bytes.at(chunkAt + 19, payloadSize);
        chunk.payload.assign(payload, payload + payloadSize);
        // j restarts at 0 in each chunk, and the cast keeps the low eight bits: byte 0x01 at j = 3
        // gives 0xFE ^ 3 = 0xFD.
        if (encrypted)
            for (uint32_t j = 0; j < payloadSize; ++j)
                chunk.payload[j] = uint8_t((chunk.payload[j] - (j & 255)) ^ (j & 255));
        chunks.push_back(std::move(chunk));
        // The table's length, not payloadSize, leads to the next chunk.
        chunkAt += length;
    }
}

void readDirectory(const Bytes &bytes, uint32_t record, int depth, std::vector<Chunk> &chunks) {
    // Stops a directory that lists itself from recursing without end.
    if (depth > 64)
        throw std::runtime_error("directory too deep");
    uint32_t count = bytes.u32(record);
    uint32_t entries = bytes.u32(record + 4);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t entry = uint64_t(entries) + 9ull * i;
        uint32_t data = bytes.u32(entry + 4);
        if (bytes.u8(entry + 8) != 0)
            readDirectory(bytes, data, depth + 1, chunks);
        else
            readFileChunks(bytes, data, chunks);
    }
}

} // namespace

std::vector<Chunk> readChunks(const std::string &archivePath) {
    std::ifstream in(archivePath, std::ios::binary);
    Bytes bytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    std::vector<Chunk> chunks;
    // A file that cannot be opened reads as no bytes, so u32(0) throws here.
    if (bytes.u32(0) != 0x49504148 || bytes.u32(12) != 0)
        return chunks;
    readDirectory(bytes, bytes.u32(16), 0, chunks);
    return chunks;
}
