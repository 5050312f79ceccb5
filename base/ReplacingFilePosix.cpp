#include "base/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "ReplacingFilePlatform.h"
#include "base/ExitCleanup.h"

namespace prospectra {

using namespace replacingfile;

namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as any new file

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

} // namespace

namespace replacingfile {

uint64_t processId() { return uint64_t(getpid()); }

// The native form of a path is its bytes: any name the file system holds goes through as it is.
std::filesystem::path systemPath(const std::string &path) { return path; }

std::string pathText(const std::filesystem::path &path) { return path.string(); }

std::string fileCallForm(const std::string &path) { return path; }

NewFile createNew(const std::string &path, std::intptr_t &file) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) {
        file = fd;
        return NewFile::created;
    }
    return errno == EEXIST ? NewFile::nameTaken : NewFile::failed;
}

size_t writeSome(std::intptr_t file, uint64_t offset, const char *data, size_t count) {
    for (;;) {
        const ssize_t n = ::pwrite(int(file), data, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 ? size_t(n) : 0;
    }
}

} // namespace replacingfile

ReplacingFile::ReplacingFile(std::string target, bool unnamedIfPossible) : m_target(std::move(target)) {
    std::string directory = std::filesystem::path(m_target).parent_path().string();
    if (directory.empty())
        directory = ".";
    if (!(unnamedIfPossible && openUnnamed(directory)) && !openNamed())
        return;
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(m_fd, existing.st_mode & 07777);
}

bool ReplacingFile::openUnnamed([[maybe_unused]] const std::string &directory) {
#ifdef O_TMPFILE
    m_fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (m_fd < 0)
        return false;
    // It is given its name through /proc; without /proc it could never have one.
    if (::access(procPath(m_fd).c_str(), F_OK) == 0)
        return true;
    ::close(m_fd);
    m_fd = -1;
#endif
    return false;
}

void ReplacingFile::discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        forgetAtExit(m_temp);
        m_temp.clear();
    }
}

// A missing target takes the unnamed file's name at once. An existing one is replaced by a rename from a
// unique name, which the held stop signals cannot interrupt half-way.
bool ReplacingFile::linkUnnamed() {
    const std::string source = procPath(m_fd);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    const StopSignalsHeld held;
    for (int n = 0; n < kNameTries; ++n) {
        const std::string name = absolute(uniqueSibling(m_target));
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        removeAtExit(name);
        const bool renamed = std::rename(name.c_str(), m_target.c_str()) == 0;
        if (!renamed)
            ::unlink(name.c_str());
        forgetAtExit(name);
        return renamed;
    }
    return false;
}

bool ReplacingFile::putInPlace() {
    // Closed only once named: every byte was already written, so a close can no longer lose any.
    if (m_temp.empty())
        return linkUnnamed();
    bool done = ::close(m_fd) == 0;
    m_fd = -1;
    done = done && std::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (done) {
        forgetAtExit(m_temp);
        m_temp.clear();
    }
    return done;
}

} // namespace prospectra
