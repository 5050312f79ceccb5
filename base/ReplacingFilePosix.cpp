#include "base/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "base/ExitCleanup.h"

namespace prospectra {

namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as any new file

// A name beside target that nobody is likely to hold: a leftover of an earlier crash, or another
// process writing the same target, only makes the next try pick another.
std::string uniqueSibling(const std::string &target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}() ^ (uint64_t(getpid()) << 32)};
    std::string name = target + ".";
    for (int k = 0; k < 10; ++k)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name + ".part";
}

std::string absolute(const std::string &path) {
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(path, failed);
    return failed ? path : whole.string();
}

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

constexpr int kNameTries = 100; // each try a fresh random name: only a folder refusing new files ends them

} // namespace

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

bool ReplacingFile::openNamed() {
    for (int n = 0; n < kNameTries; ++n) {
        const std::string name = absolute(uniqueSibling(m_target));
        const StopSignalsHeld held;
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (m_fd >= 0) {
            m_temp = name;
            removeAtExit(m_temp);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

ReplacingFile::~ReplacingFile() { discard(); }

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

bool ReplacingFile::writeAt(uint64_t offset, const void *data, size_t count) {
    const auto *in = static_cast<const char *>(data);
    while (!m_failed && count > 0) {
        const ssize_t n = ::pwrite(m_fd, in, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            break;
        }
        in += n;
        offset += uint64_t(n);
        count -= size_t(n);
        if (offset > m_end)
            m_end = offset;
    }
    return !m_failed && m_fd >= 0;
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

bool ReplacingFile::commit() {
    if (m_fd < 0 || m_failed) {
        discard();
        return false;
    }
    bool done = false;
    if (m_temp.empty()) {
        // Closed only once named: every byte was already written, so a close can no longer lose any.
        done = linkUnnamed();
    } else {
        done = ::close(m_fd) == 0;
        m_fd = -1;
        done = done && std::rename(m_temp.c_str(), m_target.c_str()) == 0;
        if (done) {
            forgetAtExit(m_temp);
            m_temp.clear();
        }
    }
    discard();
    return done;
}

} // namespace prospectra
