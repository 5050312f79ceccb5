// Extraction of one file: stored bytes, or a table of chunks that each decompress straight into their
// place in the output block.
#include "hpiutil/ArchiveFile.h"

#include "base/ByteReader.h"
#include "hpiutil/BlockPool.h"
#include "hpiutil/HpiLayout.h"
#include "hpiutil/Lz77.h"

#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>

namespace hpiutil {

namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor *threadDecompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

struct ChunkHeader {
    uint8_t method = 0;
    bool encrypted = false;
    uint32_t payloadSize = 0;
    uint32_t decompressedSize = 0;
    uint32_t checksum = 0;
};

bool parseChunkHeader(const uint8_t *bytes, ChunkHeader &header)
{
    base::ByteReader reader(std::span<const uint8_t>(bytes, kChunkHeaderSize));
    uint32_t marker = 0;
    uint8_t version = 0, encrypted = 0;
    if (!(reader.u32le(marker) && reader.u8(version) && reader.u8(header.method) && reader.u8(encrypted) &&
          reader.u32le(header.payloadSize) && reader.u32le(header.decompressedSize) &&
          reader.u32le(header.checksum)))
        return false;
    header.encrypted = encrypted != 0;
    return marker == kChunkMarker && header.method <= Zlib && header.decompressedSize <= kChunkSize;
}

bool decodePayload(uint8_t method, std::span<const uint8_t> payload, std::span<uint8_t> out)
{
    switch (method) {
    case Stored:
        if (payload.size() != out.size())
            return false;
        std::memcpy(out.data(), payload.data(), out.size());
        return true;
    case Lz77:
        return lz77Decode(payload, out);
    default: {
        libdeflate_decompressor *d = threadDecompressor();
        return d && libdeflate_zlib_decompress(d, payload.data(), payload.size(), out.data(), out.size(),
                                               nullptr) == LIBDEFLATE_SUCCESS;
    }
    }
}

// The compressed bytes of one file, in a per-thread buffer that stays allocated between files unless it
// grew very large.
class ScratchBuffer {
public:
    explicit ScratchBuffer(size_t size)
    {
        if (buffer().size() < size)
            buffer().resize(size);
    }
    ~ScratchBuffer()
    {
        if (buffer().size() > kKeptSize)
            std::vector<uint8_t>().swap(buffer());
    }
    uint8_t *data() { return buffer().data(); }

private:
    static constexpr size_t kKeptSize = size_t(16) << 20;
    static std::vector<uint8_t> &buffer()
    {
        thread_local std::vector<uint8_t> bytes;
        return bytes;
    }
};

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
            uint32_t length = base::load32le(table + 4 * i);
            if (length < kChunkHeaderSize || position + length > m_archive.m_file.size())
                return false;
            m_lengths[i] = length;
            position += length;
            m_chunkBytes += length;
            capacity += std::min<uint64_t>(kChunkSize, maxExpansion(Zlib, length - kChunkHeaderSize));
        }
        return capacity >= m_file.size;
    }

    bool decode(uint8_t *out)
    {
        return forEachChunk([&](const ChunkHeader &header, uint8_t *payload, uint32_t written) {
            return decodePayload(header.method, {payload, header.payloadSize}, {out + written, header.decompressedSize});
        });
    }

    bool collect(std::vector<ChunkPayload> &chunks)
    {
        return forEachChunk([&](const ChunkHeader &header, uint8_t *payload, uint32_t) {
            chunks.push_back({header.method, header.decompressedSize, {payload, payload + header.payloadSize}});
            return true;
        });
    }

private:
    // Reads each chunk, checks its header and checksum and removes the inner encryption, then hands the
    // payload and the output position to use.
    template <typename Use>
    bool forEachChunk(Use use)
    {
        // All chunks in one read: they follow each other, and readTable() checked them against the file.
        ScratchBuffer chunks(m_chunkBytes);
        if (!m_archive.readAt(m_file.dataOffset + m_count * 4, chunks.data(), m_chunkBytes))
            return false;
        uint8_t *chunk = chunks.data();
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
            if (!use(header, payload, written))
                return false;
            written += header.decompressedSize;
            chunk += length;
        }
        return written == m_file.size;
    }

    static constexpr size_t kInlineChunks = 8;

    const ArchiveFile &m_archive;
    const ArchiveEntry &m_file;
    size_t m_count;
    uint32_t m_inlineLengths[kInlineChunks] = {};
    std::vector<uint32_t> m_largeLengths;
    uint32_t *m_lengths = m_inlineLengths;
    size_t m_chunkBytes = 0;
};

uint8_t *ArchiveFile::extract(const ArchiveEntry &file) const
{
    if (file.isDirectory || file.compression > Zlib)
        return nullptr;
    ChunkDecoder decoder(*this, file);
    if (file.compression != Stored && !decoder.readTable())
        return nullptr;
    uint8_t *out = BlockPool::instance().acquire(size_t(file.size) + 1);
    if (!out)
        return nullptr;
    out[file.size] = 0;
    bool ok = file.compression == Stored ? readAt(file.dataOffset, out, file.size) : decoder.decode(out);
    if (!ok) {
        BlockPool::instance().release(out);
        return nullptr;
    }
    return out;
}

bool ArchiveFile::chunkPayloads(const ArchiveEntry &file, std::vector<ChunkPayload> &chunks) const
{
    if (file.isDirectory || file.compression == Stored || file.compression > Zlib)
        return false;
    ChunkDecoder decoder(*this, file);
    return decoder.readTable() && decoder.collect(chunks);
}

} // namespace hpiutil
