/*
 * Positioned reading of regular files, and writing that replaces a target only on success.
 * ReplacingFile collects its output in a temporary file, which commit() renames over the target;
 * without a successful commit() the temporary file is removed and the target stays as it was.
 */
#include "hpiutil/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hpiutil {

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ReadOnlyFile::open(const std::string &path)
{
    // Non-blocking so that a FIFO given as an archive cannot hang the open; regular files ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the one read later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = uint64_t(st.st_size);
    return true;
}

bool ReadOnlyFile::readAt(uint64_t offset, void *buffer, size_t count) const
{
    // The first test keeps the subtraction from wrapping. With a size of 100 and offset 90, a
    // count of 20 exceeds the 10 left and is refused.
    if (offset > m_size || count > m_size - offset)
        return false;
    auto *out = static_cast<char *>(buffer);
    while (count > 0) {
        ssize_t n = ::pread(m_fd, out, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file has become shorter since open() noted its size.
        if (n <= 0)
            return false;
        out += n;
        offset += uint64_t(n);
        count -= size_t(n);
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

ReplacingFile::ReplacingFile(const std::string &target) : m_target(target)
{
    // Placed beside the target, because rename() cannot cross file systems.
    std::string pattern = target + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        return;
    m_temp = pattern;
    ::fchmod(m_fd, 0644);
}

ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temp.c_str());
    }
}

bool ReplacingFile::writeAt(uint64_t offset, const void *data, size_t count)
{
    const auto *in = static_cast<const char *>(data);
    while (!m_failed && count > 0) {
        ssize_t n = ::pwrite(m_fd, in, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The failure sticks: later writes are skipped and commit() refuses.
            m_failed = true;
            break;
        }
        in += n;
        offset += uint64_t(n);
        count -= size_t(n);
    }
    return !m_failed;
}

bool ReplacingFile::commit()
{
    if (m_fd < 0 || m_failed)
        return false;
    int fd = m_fd;
    // Cleared first, so the destructor neither closes the descriptor again nor unlinks the
    // temporary name.
    m_fd = -1;
    if (::close(fd) != 0 || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        ::unlink(m_temp.c_str());
        return false;
    }
    return true;
}

} // namespace hpiutil
