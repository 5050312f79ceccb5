// The few file reads the archive library and the game search need, in one place: positioned reads of an
// open file and whole-file reads. Files are written through prospectra::ReplacingFile.
#ifndef BASE_FILEACCESS_H
#define BASE_FILEACCESS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace prospectra {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    ~ReadOnlyFile();

    // A regular file only: a directory or a device is not an archive.
    bool open(const std::string &path);
    uint64_t size() const { return m_size; }
    // Reads exactly count bytes at offset; false at the end of the file or on error.
    bool readAt(uint64_t offset, void *buffer, size_t count) const;

private:
    std::intptr_t m_fd = -1; // a descriptor, or a Windows handle
    uint64_t m_size = 0;
};

// A file's size and the time of its last change in nanoseconds since 1970, or nothing when it cannot be
// looked at.
struct FileTimes {
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0;
};
std::optional<FileTimes> fileSizeAndTime(const std::string &path);

// Appends bytes to a file, created when missing, in one write, so that processes appending to the same
// file never mix their lines.
enum class Appended { whole, notOpened, notWhole };
Appended appendInOneWrite(const std::string &path, const std::string &bytes);

// The whole content of a regular file, or nothing (also when it is larger than limit bytes).
std::optional<std::vector<uint8_t>> readWholeFile(const std::string &path, uint64_t limit);

} // namespace prospectra

#endif
