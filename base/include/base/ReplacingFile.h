#pragma once
// A file that takes the place of its target only once it is whole: the pictures, the archives and the
// files extracted from them are all written this way, so that a failure, an interrupt or a crash leaves
// the target as it was, or the new file complete, and nothing beside it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace prospectra {

class ReplacingFile {
public:
    // Opens the new file: where the file system allows, one without a name (nothing is left behind even
    // when the process is killed outright); otherwise a uniquely named one beside target, deleted on every
    // end of the process but a kill. An existing target's permissions carry over to the new file.
    // Without unnamedIfPossible the file is always named, as on a file system without unnamed files.
    explicit ReplacingFile(std::string target, bool unnamedIfPossible = true);
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;
    // Dropped uncommitted, the new file is gone and target is untouched.
    ~ReplacingFile();

    bool isOpen() const { return m_fd >= 0; }
    // False once any write has failed; every later write and commit() fail too.
    bool writeAt(uint64_t offset, const void *data, size_t count);
    bool append(const void *data, size_t count) { return writeAt(m_end, data, count); }
    // Puts the new file in target's place; false (target untouched) when anything failed.
    bool commit();

private:
    bool openUnnamed(const std::string &directory);
    bool openNamed();
    bool linkUnnamed();
    // The system's step of commit(): the whole new file takes the target's name.
    bool putInPlace();
    void discard();

    std::string m_target;
    std::string m_temp; // the named file's absolute path; empty for an unnamed file
    std::intptr_t m_fd = -1; // a descriptor, or a Windows handle
    uint64_t m_end = 0;
    bool m_failed = false;
};

} // namespace prospectra
