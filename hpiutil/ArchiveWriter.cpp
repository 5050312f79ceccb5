/*
 * Packs a tree of BuildNode objects into one archive: a header, the directory block, then the
 * files' data. write() first lays out the directory in m_block with blank file records and queues
 * the files in m_files; that fixes the block's size, so data can follow it on disk one file at a
 * time. writeFile() encodes a file through fileData() and appendChunk(), then fills in its record
 * in memory. The header and the directory block are written last, once the records are complete.
 */
#include "hpiutil/ArchiveWriter.h"

#include "base/AsciiCase.h"
#include "base/ByteReader.h"
#include "hpiutil/HpiLayout.h"
#include "hpiutil/Lz77.h"

#include <algorithm>

namespace prospectra {

namespace {

// Offsets in the format are 32-bit.
constexpr uint64_t kMaxArchiveSize = UINT32_MAX;
// zlib's default trade-off: the game's own archives are packed once and read many times.
constexpr int kZlibLevel = 6;

bool lessIgnoringCase(const std::unique_ptr<BuildNode> &a, const std::unique_ptr<BuildNode> &b)
{
    return prospectra::lessIgnoringAsciiCase(a->name, b->name);
}

void append32(std::vector<uint8_t> &out, uint32_t value)
{
    uint8_t bytes[4];
    prospectra::store32le(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

} // namespace

ArchiveWriter::ArchiveWriter(const std::string &path, uint8_t method, uint32_t headerKey, bool encryptChunks)
    : m_out(path), m_method(method), m_headerKey(headerKey), m_encryptChunks(encryptChunks)
{
    if (method == Zlib)
        m_deflater = std::make_unique<ZlibDeflater>(kZlibLevel);
}

ArchiveWriter::~ArchiveWriter() = default;

bool ArchiveWriter::write(BuildNode &root)
{
    // m_deflater exists for Zlib alone, so the method has to be tested before it is dereferenced.
    if (!m_out.isOpen() || (m_method == Zlib && !*m_deflater))
        return false;
    // The root record must land at position 0 of m_block, because the header gives kHeaderSize as
    // its offset. Nothing empties m_block or m_files afterwards, so a writer serves one call.
    emitDirectory(root);
    uint64_t directoryEnd = kHeaderSize + m_block.size();
    uint64_t cursor = directoryEnd;
    for (const PendingFile &file : m_files)
        if (!writeFile(file, cursor))
            return false;
    std::vector<uint8_t> header;
    for (uint32_t v : {kMarker, kVersion, uint32_t(directoryEnd), m_headerKey, uint32_t(kHeaderSize)})
        append32(header, v);
    // The header goes out unencrypted, as it carries the key. writeEncrypted() scrambles m_block
    // in place, so this must come after the last writeFile() has stored its record there.
    return m_out.writeAt(0, header.data(), header.size()) && writeEncrypted(kHeaderSize, m_block) &&
           m_out.commit();
}

// A directory record, its entry array right after it, then each entry's name and its file record or
// subdirectory. Returns the record's absolute offset.
uint32_t ArchiveWriter::emitDirectory(BuildNode &dir)
{
    // Reorders the caller's tree itself; names that differ only in case keep their given order.
    std::stable_sort(dir.children.begin(), dir.children.end(), lessIgnoringCase);
    size_t recordPos = m_block.size();
    uint32_t count = uint32_t(dir.children.size());
    append32(m_block, count);
    append32(m_block, uint32_t(kHeaderSize + recordPos + kDirRecordSize));
    size_t entriesPos = m_block.size();
    // Space for the whole entry array is taken before any name is added, which keeps the entries
    // contiguous. For a root holding just "a.txt", the record is at block position 0, the entry at
    // 8, the name with its zero byte at 8 + kEntrySize and the file record 6 bytes after that.
    m_block.resize(m_block.size() + size_t(count) * kEntrySize);
    for (size_t i = 0; i < dir.children.size(); ++i) {
        BuildNode &node = *dir.children[i];
        uint32_t nameOffset = uint32_t(kHeaderSize + m_block.size());
        m_block.insert(m_block.end(), node.name.begin(), node.name.end());
        m_block.push_back(0);
        uint32_t dataOffset;
        if (node.isDirectory) {
            dataOffset = emitDirectory(node);
        } else {
            dataOffset = uint32_t(kHeaderSize + m_block.size());
            // The record is remembered by position, since m_block may move as it grows. The node
            // is kept by address, so the tree must stay unchanged until write() returns.
            m_files.push_back({m_block.size(), &node});
            m_block.resize(m_block.size() + kFileRecordSize);
        }
        // Computed only now: the insertions and the recursion above can reallocate m_block and
        // would leave an earlier pointer dangling.
        uint8_t *entry = m_block.data() + entriesPos + i * kEntrySize;
        prospectra::store32le(entry, nameOffset);
        prospectra::store32le(entry + 4, dataOffset);
        entry[8] = node.isDirectory ? 1 : 0;
    }
    return uint32_t(kHeaderSize + recordPos);
}

bool ArchiveWriter::writeFile(const PendingFile &file, uint64_t &cursor)
{
    std::vector<uint8_t> loaded;
    const std::vector<uint8_t> *bytes = &file.node->memory;
    if (!file.node->sourcePath.empty()) {
        auto read = prospectra::readWholeFile(file.node->sourcePath, uint32_t(INT32_MAX) - 1);
        if (!read)
            return false;
        loaded = std::move(*read);
        bytes = &loaded;
    }
    std::vector<uint8_t> data;
    // cursor is 64-bit, so the sum does not wrap before it is compared with the 32-bit limit.
    if (!fileData(*bytes, data) || cursor + data.size() > kMaxArchiveSize)
        return false;
    uint8_t *record = m_block.data() + file.recordPos;
    prospectra::store32le(record, uint32_t(cursor));
    // This is the size before compression; ChunkDecoder derives the number of chunks from it.
    prospectra::store32le(record + 4, uint32_t(bytes->size()));
    record[8] = m_method;
    if (!writeEncrypted(cursor, data))
        return false;
    cursor += data.size();
    return true;
}

bool ArchiveWriter::fileData(const std::vector<uint8_t> &bytes, std::vector<uint8_t> &data)
{
    if (m_method == Stored) {
        data = bytes;
        return true;
    }
    // Rounds up: kChunkSize + 1 bytes give two chunks, the second of one byte, and an empty file
    // gives none and an empty table.
    size_t count = (bytes.size() + kChunkSize - 1) / kChunkSize;
    data.assign(count * 4, 0);
    for (size_t i = 0; i < count; ++i) {
        size_t start = i * kChunkSize;
        size_t before = data.size();
        appendChunk(bytes.data() + start, std::min<size_t>(kChunkSize, bytes.size() - start), data);
        // A chunk that succeeds adds at least its header, so unchanged data means that deflating
        // failed.
        if (data.size() == before)
            return false;
        // Each length covers header and payload. The table is addressed afresh through data.data()
        // because appending may have moved it.
        prospectra::store32le(data.data() + 4 * i, uint32_t(data.size() - before));
    }
    return true;
}

void ArchiveWriter::appendChunk(const uint8_t *bytes, size_t count, std::vector<uint8_t> &data)
{
    std::vector<uint8_t> payload;
    if (m_method == Lz77) {
        payload = lz77Encode({bytes, count});
    } else {
        payload = m_deflater->deflate({bytes, count});
        if (payload.empty())
            return;
    }
    if (m_encryptChunks)
        innerEncrypt(payload.data(), payload.size());
    data.insert(data.end(), {uint8_t('S'), uint8_t('Q'), uint8_t('S'), uint8_t('H'), kChunkVersion, m_method,
                             uint8_t(m_encryptChunks ? 1 : 0)});
    append32(data, uint32_t(payload.size()));
    append32(data, uint32_t(count));
    // Taken over the payload as stored, after any encryption, so the order of these steps is part
    // of the format.
    append32(data, checksum(payload.data(), payload.size()));
    data.insert(data.end(), payload.begin(), payload.end());
}

bool ArchiveWriter::writeEncrypted(uint64_t offset, std::vector<uint8_t> &bytes)
{
    outerCrypt(outerKey(m_headerKey), offset, bytes.data(), bytes.size());
    return m_out.writeAt(offset, bytes.data(), bytes.size());
}

} // namespace prospectra
