#pragma once
// Ownership over the archive library's C interface: an open archive, a file block read from one and an
// archive being built each give their handle back to the library exactly once, on every way out.
//
// Header only, so that it adds no name to the library's exports. The classes call the library through a
// table of entry points: linkedArchiveLibrary() for a program that links the library, or a table filled
// by a program that binds it at run time (the table must then outlive every object made with it).
#include <cstdint>
#include <string>
#include <utility>

#include "hpiutil/hpiutil.h"

namespace prospectra {

// The library's entry points, named as the library names them. A run-time binding may leave the optional
// extensions null.
struct ArchiveEntryPoints {
    decltype(&::GetTADirectory) GetTADirectory = nullptr;
    decltype(&::GetTADirectoryHint) GetTADirectoryHint = nullptr;
    decltype(&::HPIOpen) HPIOpen = nullptr;
    decltype(&::HPIClose) HPIClose = nullptr;
    decltype(&::HPIDir) HPIDir = nullptr;
    decltype(&::HPIGetFiles) HPIGetFiles = nullptr;
    decltype(&::HPIGetEntries) HPIGetEntries = nullptr;
    decltype(&::HPIOpenFile) HPIOpenFile = nullptr;
    decltype(&::HPICloseFile) HPICloseFile = nullptr;
    decltype(&::HPIGet) HPIGet = nullptr;
    decltype(&::HPIExtractFile) HPIExtractFile = nullptr;
    decltype(&::HPIExtractEntry) HPIExtractEntry = nullptr;
    decltype(&::HPICreate) HPICreate = nullptr;
    decltype(&::HPICreateDirectory) HPICreateDirectory = nullptr;
    decltype(&::HPIAddFile) HPIAddFile = nullptr;
    decltype(&::HPIAddFileFromMemory) HPIAddFileFromMemory = nullptr;
    decltype(&::HPIPackArchive) HPIPackArchive = nullptr;
    decltype(&::HPIPackFile) HPIPackFile = nullptr;
    decltype(&::HPISetEncryption) HPISetEncryption = nullptr;
};

// The entry points of the library this program links. Only a program that calls it needs the library at
// link time.
inline const ArchiveEntryPoints &linkedArchiveLibrary() {
    static const ArchiveEntryPoints linked{
        &::GetTADirectory, &::GetTADirectoryHint, &::HPIOpen,        &::HPIClose,        &::HPIDir,
        &::HPIGetFiles,    &::HPIGetEntries,      &::HPIOpenFile,    &::HPICloseFile,    &::HPIGet,
        &::HPIExtractFile, &::HPIExtractEntry,    &::HPICreate,      &::HPICreateDirectory, &::HPIAddFile,
        &::HPIAddFileFromMemory, &::HPIPackArchive, &::HPIPackFile,  &::HPISetEncryption,
    };
    return linked;
}

// One file of an archive, read whole into a block of the library's (HPIOpenFile), given back with this
// object. Empty when the file could not be read.
class ArchivedFile {
public:
    ArchivedFile() = default;
    ArchivedFile(const ArchiveEntryPoints &library, char *block) : m_library(&library), m_block(block) {}
    ~ArchivedFile() { reset(); }
    ArchivedFile(ArchivedFile &&other) noexcept
        : m_library(other.m_library), m_block(std::exchange(other.m_block, nullptr)) {}
    ArchivedFile &operator=(ArchivedFile &&other) noexcept {
        if (this != &other) {
            reset();
            m_library = other.m_library;
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    ArchivedFile(const ArchivedFile &) = delete;
    ArchivedFile &operator=(const ArchivedFile &) = delete;

    explicit operator bool() const { return m_block != nullptr; }
    // The file's bytes, followed by one zero byte the library adds.
    const char *data() const { return m_block; }
    // Copies count bytes from offset; the bytes copied (fewer at the end of the file).
    int32_t get(char *dest, int32_t offset, int32_t count) const {
        return m_library->HPIGet(dest, m_block, offset, count);
    }
    // The library hands out the block without its size; whether a byte exists at an offset tells it, so the
    // size is found by halving (files in archives are below 2 GiB).
    int64_t size() const {
        int64_t low = 0, high = INT32_MAX; // low <= size <= high
        char probe = 0;
        while (low < high) {
            const int64_t middle = low + (high - low + 1) / 2;
            if (get(&probe, int32_t(middle - 1), 1) == 1)
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }
    // Gives the block back now.
    void reset() {
        if (m_block)
            m_library->HPICloseFile(std::exchange(m_block, nullptr));
    }

private:
    const ArchiveEntryPoints *m_library = nullptr;
    char *m_block = nullptr;
};

// An archive open for reading (HPIOpen), closed with this object. Empty when the file could not be opened
// as an archive: the library gives no reason, so the caller words the message.
class Archive {
public:
    Archive() = default;
    static Archive open(const std::string &path, const ArchiveEntryPoints &library = linkedArchiveLibrary()) {
        return Archive(library, library.HPIOpen(path.c_str()));
    }
    ~Archive() { close(); }
    Archive(Archive &&other) noexcept : m_library(other.m_library), m_handle(std::exchange(other.m_handle, 0)) {}
    Archive &operator=(Archive &&other) noexcept {
        if (this != &other) {
            close();
            m_library = other.m_library;
            m_handle = std::exchange(other.m_handle, 0);
        }
        return *this;
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    explicit operator bool() const { return m_handle != 0; }
    // For the library's calls that this class does not wrap; valid while this object is open.
    uint32_t handle() const { return m_handle; }
    const ArchiveEntryPoints &library() const { return *m_library; }

    // The library's listing calls on this archive, with their cursor protocol (see hpiutil.h).
    int32_t dir(int32_t next, const char *directory, char *name, int32_t *type, int32_t *size) const {
        return m_library->HPIDir(m_handle, next, directory, name, type, size);
    }
    int32_t getFiles(int32_t next, char *name, int32_t *type, int32_t *size) const {
        return m_library->HPIGetFiles(m_handle, next, name, type, size);
    }
    int32_t getEntries(int32_t next, char *name, int32_t *type, int32_t *size, int32_t *parent) const {
        return m_library->HPIGetEntries(m_handle, next, name, type, size, parent);
    }
    // The whole file; empty when absent, a directory or damaged.
    ArchivedFile openFile(const char *innerPath) const {
        return ArchivedFile(*m_library, m_library->HPIOpenFile(m_handle, innerPath));
    }
    bool extractFile(const char *innerPath, const char *destPath) const {
        return m_library->HPIExtractFile(m_handle, innerPath, destPath) != 0;
    }
    bool extractEntry(int32_t entry, const char *destPath) const {
        return m_library->HPIExtractEntry(m_handle, entry, destPath) != 0;
    }
    // Closes the archive now.
    void close() {
        if (m_handle)
            m_library->HPIClose(std::exchange(m_handle, 0));
    }

private:
    Archive(const ArchiveEntryPoints &library, uint32_t handle) : m_library(&library), m_handle(handle) {}

    const ArchiveEntryPoints *m_library = nullptr;
    uint32_t m_handle = 0;
};

// A new archive being built (HPICreate). pack() writes it; an object given up without packing releases
// its build handle and writes nothing. Empty when the build could not be started.
class ArchiveBuild {
public:
    ArchiveBuild() = default;
    static ArchiveBuild create(const std::string &archivePath,
                               const ArchiveEntryPoints &library = linkedArchiveLibrary()) {
        return ArchiveBuild(library, library.HPICreate(archivePath.c_str(), nullptr));
    }
    ~ArchiveBuild() { discard(); }
    ArchiveBuild(ArchiveBuild &&other) noexcept
        : m_library(other.m_library), m_handle(std::exchange(other.m_handle, 0)) {}
    ArchiveBuild &operator=(ArchiveBuild &&other) noexcept {
        if (this != &other) {
            discard();
            m_library = other.m_library;
            m_handle = std::exchange(other.m_handle, 0);
        }
        return *this;
    }
    ArchiveBuild(const ArchiveBuild &) = delete;
    ArchiveBuild &operator=(const ArchiveBuild &) = delete;

    explicit operator bool() const { return m_handle != 0; }
    uint32_t handle() const { return m_handle; }

    bool setEncryption(int32_t headerKey, bool encryptChunks) const {
        return m_library->HPISetEncryption(m_handle, headerKey, encryptChunks ? 1 : 0) != 0;
    }
    bool addDirectory(const char *innerDir) const { return m_library->HPICreateDirectory(m_handle, innerDir) != 0; }
    bool addFile(const char *innerPath, const char *sourcePath) const {
        return m_library->HPIAddFile(m_handle, innerPath, sourcePath) != 0;
    }
    bool addFileFromMemory(const char *innerPath, const char *data, int32_t size) const {
        return m_library->HPIAddFileFromMemory(m_handle, innerPath, data, size) != 0;
    }
    // Writes the archive with this method (HPI_METHOD_*); the build is over either way.
    bool pack(int32_t method) {
        return m_handle != 0 && m_library->HPIPackArchive(std::exchange(m_handle, 0), method) != 0;
    }
    // Ends the build without writing anything.
    void discard() {
        if (m_handle)
            m_library->HPIPackArchive(std::exchange(m_handle, 0), kNoMethod);
    }

private:
    // A method the library does not know: it releases the build handle and writes nothing.
    static constexpr int32_t kNoMethod = -1;

    ArchiveBuild(const ArchiveEntryPoints &library, uint32_t handle) : m_library(&library), m_handle(handle) {}

    const ArchiveEntryPoints *m_library = nullptr;
    uint32_t m_handle = 0;
};

} // namespace prospectra
