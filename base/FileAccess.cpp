/*
 * Builds exact reads on the system's partial ones: a read either fills the whole buffer or fails,
 * and a whole file is loaded only within the caller's limit.
 */
#include "base/FileAccess.h"

#include "FileAccessPlatform.h"

namespace prospectra {

bool ReadOnlyFile::readAt(uint64_t offset, void *buffer, size_t count) const
{
    // Subtracting avoids an overflow of offset + count: with size 10 and offset 8, a count of 3
    // exceeds the 2 left.
    if (offset > m_size || count > m_size - offset)
        return false;
    auto *out = static_cast<char *>(buffer);
    while (count > 0) {
        const size_t n = fileaccess::readSome(m_fd, offset, out, count);
        if (n == 0)
            return false;
        out += n;
        offset += n;
        count -= n;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string &path, uint64_t limit)
{
    ReadOnlyFile file;
    if (!file.open(path) || file.size() > limit)
        return std::nullopt;
    std::vector<uint8_t> bytes(file.size());
    if (!bytes.empty() && !file.readAt(0, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

} // namespace prospectra
