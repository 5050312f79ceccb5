// Extraction of one file: stored bytes, or a table of chunks that each decompress straight into their
// place in the output block.
#include "hpiutil/ArchiveFile.h"

#include "base/ByteReader.h"
#include "compression/Zlib.h"
#include "hpiutil/HpiLayout.h"
#include "hpiutil/Lz77.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace prospectra {

namespace {

struct ChunkHeader {
    uint8_t method = 0;
    bool encrypted = false;
    uint32_t payloadSize = 0;
    uint32_t decompressedSize = 0;
    uint32_t checksum = 0;
};

bool parseChunkHeader(const uint8_t *bytes, ChunkHeader &header)
{
    prospectra::ByteReader reader(std::span<const uint8_t>(bytes, kChunkHeaderSize));
    uint32_t marker = 0;
    uint8_t version = 0, encrypted = 0;
    if (!(reader.u32le(marker) && reader.u8(version) && reader.u8(header.method) && reader.u8(encrypted) &&
          reader.u32le(header.payloadSize) && reader.u32le(header.decompressedSize) &&
          reader.u32le(header.checksum)))
        return false;
    header.encrypted = encrypted != 0;
    return marker == kChunkMarker && header.method <= Zlib && header.decompressedSize <= kChunkSize;
}

// The inflater makes its working memory when a file's first zlib chunk needs it and keeps it for the file's
// other chunks.
bool decodePayload(uint8_t method, std::span<const uint8_t> payload, std::span<uint8_t> out, ZlibInflater &inflater)
{
    switch (method) {
    case Stored:
        if (payload.size() != out.size())
            return false;
        std::memcpy(out.data(), payload.data(), out.size());
        return true;
    case Lz77:
        return lz77Decode(payload, out);
    default:
        return inflater.inflate(payload, out);
    }
}

} // namespace

// One chunk after another; every length is checked against the file, the output block and the chunk's
// own header before it is used.
class ChunkDecoder {
public:
    ChunkDecoder(const ArchiveFile &archive, const ArchiveEntry &file)
        : m_archive(archive), m_file(file), m_count((uint64_t(file.size) + kChunkSize - 1) / kChunkSize)
    {
    }
    ChunkDecoder(const ChunkDecoder &) = delete;
    ChunkDecoder &operator=(const ChunkDecoder &) = delete;

    // Reads the chunk table and checks that the chunks could produce the file's size, before the caller
    // allocates that size.
    bool readTable()
    {
        // Most files have a chunk or two: their table and lengths need no allocation.
        uint8_t inlineTable[4 * kInlineChunks];
        std::vector<uint8_t> largeTable;
        uint8_t *table = inlineTable;
        if (m_count > kInlineChunks) {
            largeTable.resize(m_count * 4);
            m_largeLengths.resize(m_count);
            table = largeTable.data();
            m_lengths = m_largeLengths.data();
        }
        if (!m_archive.readAt(m_file.dataOffset, table, m_count * 4))
            return false;
        uint64_t position = m_file.dataOffset + m_count * 4;
        uint64_t capacity = 0;
        for (size_t i = 0; i < m_count; ++i) {
            uint32_t length = prospectra::load32le(table + 4 * i);
            if (length < kChunkHeaderSize || position + length > m_archive.m_file.size())
                return false;
            m_lengths[i] = length;
            position += length;
            m_chunkBytes += length;
            capacity += std::min<uint64_t>(kChunkSize, maxExpansion(Zlib, length - kChunkHeaderSize));
        }
        return capacity >= m_file.size;
    }

    // Reads each chunk, checks its header and checksum, removes the inner encryption and decompresses
    // the payload into its place in out.
    bool decode(uint8_t *out)
    {
        // All chunks in one read: they follow each other, and readTable() checked them against the file.
        // Read over whole, so the buffer is not cleared first.
        auto chunks = std::make_unique_for_overwrite<uint8_t[]>(m_chunkBytes);
        if (!m_archive.readAt(m_file.dataOffset + m_count * 4, chunks.get(), m_chunkBytes))
            return false;
        ZlibInflater inflater;
        uint8_t *chunk = chunks.get();
        uint32_t written = 0;
        for (size_t i = 0; i < m_count; ++i) {
            uint32_t length = m_lengths[i];
            ChunkHeader header;
            if (!parseChunkHeader(chunk, header) || header.payloadSize != length - kChunkHeaderSize ||
                header.decompressedSize > m_file.size - written ||
                header.decompressedSize > maxExpansion(header.method, header.payloadSize))
                return false;
            uint8_t *payload = chunk + kChunkHeaderSize;
            if (checksumAndDecrypt(payload, header.payloadSize, header.encrypted) != header.checksum)
                return false;
            if (!decodePayload(header.method, {payload, header.payloadSize}, {out + written, header.decompressedSize},
                              inflater))
                return false;
            written += header.decompressedSize;
            chunk += length;
        }
        return written == m_file.size;
    }

private:
    static constexpr size_t kInlineChunks = 8;

    const ArchiveFile &m_archive;
    const ArchiveEntry &m_file;
    size_t m_count;
    uint32_t m_inlineLengths[kInlineChunks] = {};
    std::vector<uint32_t> m_largeLengths;
    uint32_t *m_lengths = m_inlineLengths;
    size_t m_chunkBytes = 0;
};

std::unique_ptr<uint8_t[]> ArchiveFile::extract(const ArchiveEntry &file) const
{
    if (file.isDirectory || file.compression > Zlib)
        return nullptr;
    ChunkDecoder decoder(*this, file);
    if (file.compression != Stored && !decoder.readTable())
        return nullptr;
    // Every byte is written by the read or the chunks before it is handed out, so not cleared first.
    auto out = std::make_unique_for_overwrite<uint8_t[]>(size_t(file.size) + 1);
    out[file.size] = 0;
    bool ok = file.compression == Stored ? readAt(file.dataOffset, out.get(), file.size) : decoder.decode(out.get());
    return ok ? std::move(out) : nullptr;
}

} // namespace prospectra
