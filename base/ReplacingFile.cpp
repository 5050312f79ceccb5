/*
 * Collects output in a separate new file that takes the target's name only on commit. Bytes arrive
 * through writeAt, one failed write bars the commit for good, and the destructor discards whatever
 * was not committed.
 */
#include "base/ReplacingFile.h"

#include <random>

#include "ReplacingFilePlatform.h"
#include "base/ExitCleanup.h"

namespace prospectra {

namespace replacingfile {

// A leftover of an earlier crash, or another process writing the same target, only makes the next try
// pick another name.
std::string uniqueSibling(const std::string &target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Each thread has its own generator, with the process id mixed into the upper half of the
    // seed.
    thread_local std::mt19937_64 random{std::random_device{}() ^ (processId() << 32)};
    std::string name = target + ".";
    for (int k = 0; k < 10; ++k)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name + ".part";
}

std::string absolute(const std::string &path) {
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(systemPath(path), failed);
    return failed ? path : pathText(whole);
}

} // namespace replacingfile

using namespace replacingfile;

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::openNamed() {
    for (int n = 0; n < kNameTries; ++n) {
        const std::string name = fileCallForm(absolute(uniqueSibling(m_target)));
        // Held from before the creation until the name is recorded, and released between tries.
        const StopSignalsHeld held;
        switch (createNew(name, m_fd)) {
        case NewFile::created:
            m_temp = name;
            removeAtExit(m_temp);
            return true;
        case NewFile::nameTaken:
            continue;
        case NewFile::failed:
            return false;
        }
    }
    return false;
}

bool ReplacingFile::writeAt(uint64_t offset, const void *data, size_t count) {
    const auto *in = static_cast<const char *>(data);
    while (!m_failed && m_fd >= 0 && count > 0) {
        // A short write is normal: the loop carries on with the rest, and only 0 counts as
        // failure.
        const size_t n = writeSome(m_fd, offset, in, count);
        if (n == 0) {
            m_failed = true;
            break;
        }
        in += n;
        offset += n;
        count -= n;
        // Tracks the furthest byte written: 4 bytes at 10, then 2 at 0, leave it at 14.
        if (offset > m_end)
            m_end = offset;
    }
    return !m_failed && m_fd >= 0;
}

bool ReplacingFile::commit() {
    const bool done = m_fd >= 0 && !m_failed && putInPlace();
    // Also needed after success, when an unnamed file is still open; a second commit then finds no
    // file and returns false.
    discard();
    return done;
}

} // namespace prospectra
