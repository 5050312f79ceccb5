/*
 * Opens regular files for positioned reads, and looks up or appends to files by path. An open
 * stores the descriptor and the size seen at that moment. Later reads pass that descriptor back
 * with an offset of their own, so they neither use nor move a file position.
 */
#include "base/FileAccess.h"

#include "FileAccessPlatform.h"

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
    // A directory opens read-only without an error, so the type is checked here, on the descriptor
    // that was really opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = uint64_t(st.st_size);
    return true;
}

size_t fileaccess::readSome(std::intptr_t file, uint64_t offset, char *buffer, size_t count)
{
    for (;;) {
        const ssize_t n = ::pread(int(file), buffer, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the file and a failure both give 0, which ends the loop in readAt.
        return n > 0 ? size_t(n) : 0;
    }
}

std::optional<FileTimes> fileSizeAndTime(const std::string &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileTimes{uint64_t(status.st_size), int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

Appended appendInOneWrite(const std::string &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return Appended::notOpened;
    ssize_t written;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    // A short write is reported, not continued: a second write could land behind another
    // appender's bytes.
    const bool whole = written == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && whole ? Appended::whole : Appended::notWhole;
}

} // namespace prospectra
