/*
 * Opens an archive, turns its directory records into a tree of entries and finds entries in it by
 * inner path. The open method checks the header, decrypts the directory block into memory and only
 * then starts DirectoryParser, whose reads go through readAt and need the key and the block in
 * place. Once the whole tree is parsed, listFiles flattens it into lists that point into the tree,
 * so the tree must not change afterwards. Lookups rest on the byName index that each directory
 * gets during parsing.
 */
#include "hpiutil/ArchiveFile.h"

#include "base/AsciiCase.h"
#include "base/ByteReader.h"
#include "hpiutil/HpiLayout.h"
#include "hpiutil/hpiutil.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_set>

namespace prospectra {

namespace {

// Paths longer than the callers' 260-byte buffers cannot be asked for, so deeper trees are refused.
constexpr int kMaxDepth = 128;

} // namespace

// ArchiveBuilder uses this too, so building and looking up agree on which names are the same.
bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return prospectra::sameIgnoringAsciiCase(a, b);
}

namespace {

// A stable sort keeps names equal without regard to case in directory order, so a lookup finds the first
// of them, as a search in order would.
void sortChildren(ArchiveEntry &dir)
{
    // The index holds positions while the children stay in directory order: the names b, A give
    // byName 1, 0. The search in find must use the same comparison, or it would miss names.
    dir.byName.resize(dir.children.size());
    std::iota(dir.byName.begin(), dir.byName.end(), 0u);
    std::stable_sort(dir.byName.begin(), dir.byName.end(), [&](uint32_t a, uint32_t b) {
        return prospectra::lessIgnoringAsciiCase(dir.children[a].name, dir.children[b].name);
    });
}

} // namespace

// Walks the directory records from the root, checking every offset and count against the file size;
// a directory record met twice (a cycle, or a shared subtree) makes the archive invalid.
class DirectoryParser {
public:
    explicit DirectoryParser(const ArchiveFile &archive) : m_archive(archive), m_size(archive.m_file.size()) {}

    bool parseDirectory(uint64_t recordOffset, int depth, ArchiveEntry &dir)
    {
        // The record is marked as visited before its entries are read, so an entry leading back to
        // an ancestor fails here instead of recursing.
        if (depth > kMaxDepth || !m_visited.insert(recordOffset).second)
            return false;
        uint8_t record[kDirRecordSize];
        if (!m_archive.readAt(recordOffset, record, sizeof record))
            return false;
        uint32_t count = prospectra::load32le(record);
        uint64_t entriesOffset = prospectra::load32le(record + 4);
        // The first test keeps the subtraction from wrapping; dividing the remaining bytes bounds
        // the count, and with it the allocation below, by the size of the file.
        if (entriesOffset > m_size || count > (m_size - entriesOffset) / kEntrySize)
            return false;
        m_totalEntries += count;
        if (m_totalEntries > m_size / kEntrySize)
            return false; // overlapping entry arrays cannot make the tree larger than the file
        std::vector<uint8_t> entries(size_t(count) * kEntrySize);
        if (!m_archive.readAt(entriesOffset, entries.data(), entries.size()))
            return false;
        // Sized once, before the recursion, because parseEntry fills each child through a
        // reference that a later reallocation would invalidate.
        dir.children.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            if (!parseEntry(entries.data() + size_t(i) * kEntrySize, depth, dir.children[i]))
                return false;
        sortChildren(dir);
        return true;
    }

private:
    bool parseEntry(const uint8_t *bytes, int depth, ArchiveEntry &entry)
    {
        uint32_t nameOffset = prospectra::load32le(bytes);
        uint32_t dataOffset = prospectra::load32le(bytes + 4);
        entry.isDirectory = bytes[8] != 0;
        if (!readName(nameOffset, entry.name))
            return false;
        if (entry.isDirectory)
            return parseDirectory(dataOffset, depth + 1, entry);
        return parseFileRecord(dataOffset, entry);
    }

    bool readName(uint64_t offset, std::string &name)
    {
        if (offset >= m_size)
            return false;
        char buffer[HPI_MAX_NAME];
        size_t count = size_t(std::min<uint64_t>(sizeof buffer, m_size - offset));
        if (!m_archive.readAt(offset, reinterpret_cast<uint8_t *>(buffer), count))
            return false;
        const void *end = std::memchr(buffer, 0, count);
        if (!end)
            return false; // no terminator, or a name no caller's buffer could hold
        name.assign(buffer, size_t(static_cast<const char *>(end) - buffer));
        return true;
    }

    bool parseFileRecord(uint64_t offset, ArchiveEntry &entry)
    {
        uint8_t record[kFileRecordSize];
        if (!m_archive.readAt(offset, record, sizeof record))
            return false;
        entry.dataOffset = prospectra::load32le(record);
        entry.size = prospectra::load32le(record + 4);
        entry.compression = record[8];
        // The limit leaves room for size + 1 in a signed 32-bit integer, and the offset test keeps
        // the subtraction below from wrapping.
        if (entry.size > uint32_t(INT32_MAX) - 1 || entry.dataOffset > m_size)
            return false;
        // Stored data needs its full size, anything else four bytes for each chunk, with a
        // part-filled last chunk counted: kChunkSize + 1 bytes make two chunks and need 8.
        uint64_t needed = entry.compression == Stored ? entry.size
                                                      : uint64_t(4) * ((uint64_t(entry.size) + kChunkSize - 1) / kChunkSize);
        return needed <= m_size - entry.dataOffset;
    }

    const ArchiveFile &m_archive;
    uint64_t m_size;
    uint64_t m_totalEntries = 0;
    std::unordered_set<uint64_t> m_visited;
};

std::unique_ptr<ArchiveFile> ArchiveFile::open(const std::string &path)
{
    auto archive = std::unique_ptr<ArchiveFile>(new ArchiveFile());
    if (!archive->m_file.open(path))
        return nullptr;
    uint8_t header[kHeaderSize];
    if (!archive->m_file.readAt(0, header, sizeof header))
        return nullptr;
    prospectra::ByteReader reader(header);
    uint32_t marker = 0, version = 0, directoryEnd = 0, headerKey = 0, start = 0;
    if (!(reader.u32le(marker) && reader.u32le(version) && reader.u32le(directoryEnd) &&
          reader.u32le(headerKey) && reader.u32le(start)))
        return nullptr;
    uint64_t size = archive->m_file.size();
    if (marker != kMarker || version != kVersion || directoryEnd > size || start > directoryEnd)
        return nullptr;
    archive->m_key = outerKey(headerKey);
    archive->m_blockStart = start;
    std::vector<uint8_t> block(directoryEnd - start);
    if (!archive->m_file.readAt(start, block.data(), block.size()))
        return nullptr;
    // The position in the file goes into the decryption, so the block must be treated as bytes
    // from start onwards, not from zero.
    outerCrypt(archive->m_key, start, block.data(), block.size());
    archive->m_block = std::move(block);
    archive->m_root.isDirectory = true;
    DirectoryParser parser(*archive);
    if (!parser.parseDirectory(start, 0, archive->m_root))
        return nullptr;
    archive->listFiles(archive->m_root, "", -1);
    return archive;
}

// A range wholly inside the directory block is copied from memory, already decrypted; any other,
// even one that overlaps the block in part, is read from the file and decrypted here. With a block
// of 100 bytes at offset 20, a read of 20 bytes at 110 passes its end and goes to the file.
bool ArchiveFile::readAt(uint64_t offset, uint8_t *buffer, size_t count) const
{
    // The buffer may be null here, as for a directory with no entries.
    if (count == 0)
        return offset <= m_file.size();
    if (offset >= m_blockStart && offset - m_blockStart <= m_block.size() &&
        count <= m_block.size() - (offset - m_blockStart)) {
        std::memcpy(buffer, m_block.data() + (offset - m_blockStart), count);
        return true;
    }
    if (!m_file.readAt(offset, buffer, count))
        return false;
    outerCrypt(m_key, offset, buffer, count);
    return true;
}

void ArchiveFile::listFiles(const ArchiveEntry &dir, const std::string &prefix, int32_t parent)
{
    for (const ArchiveEntry &child : dir.children) {
        std::string path = prefix.empty() ? child.name : prefix + '\\' + child.name;
        // A parent comes before its children and is known by its index, which stays good while
        // m_entries grows. A directory a holding a file f gives a with parent -1, f with parent 0,
        // and the path a\f.
        m_entries.push_back({&child, parent});
        if (child.isDirectory)
            listFiles(child, path, int32_t(m_entries.size() - 1));
        else
            m_files.push_back({path, &child});
    }
}

// An empty path, or one of separators alone, gives the root. The entry returned belongs to the
// archive.
const ArchiveEntry *ArchiveFile::find(std::string_view innerPath) const
{
    const ArchiveEntry *current = &m_root;
    size_t pos = 0;
    while (pos <= innerPath.size()) {
        size_t end = innerPath.find('\\', pos);
        if (end == std::string_view::npos)
            end = innerPath.size();
        std::string_view component = innerPath.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        if (!current->isDirectory)
            return nullptr;
        const std::vector<ArchiveEntry> &children = current->children;
        const std::vector<uint32_t> &byName = current->byName;
        auto at = std::lower_bound(byName.begin(), byName.end(), component, [&](uint32_t child, std::string_view name) {
            return prospectra::lessIgnoringAsciiCase(children[child].name, name);
        });
        // The search stops at the first name not less than the one sought, which may be a
        // different name or the end.
        if (at == byName.end() || !sameNameIgnoringCase(children[*at].name, component))
            return nullptr;
        current = &children[*at];
    }
    return current;
}

} // namespace prospectra
