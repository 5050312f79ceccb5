#include "base/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prospectra {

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
    if (offset > m_size || count > m_size - offset)
        return false;
    auto *out = static_cast<char *>(buffer);
    while (count > 0) {
        ssize_t n = ::pread(m_fd, out, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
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

} // namespace prospectra
