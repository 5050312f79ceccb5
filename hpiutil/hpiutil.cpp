// The C interface: argument checks, handle look-ups, and nothing that throws across the boundary.
#include "hpiutil/hpiutil.h"

#include "hpiutil/HandleTable.h"
#include "base/ReplacingFile.h"
#include "gamesearch/GameDirectoryHint.h"
#include "gamesearch/GameSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

using namespace prospectra;

namespace {

// Copies text into a caller's name buffer: at most HPI_MAX_NAME bytes with the terminator, the rest of
// the buffer untouched.
void copyName(char *buffer, const std::string &text)
{
    size_t n = std::min(text.size(), size_t(HPI_MAX_NAME - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// Returns 0 for a null entry, a directory or a failed extraction, before the destination is
// touched. The entry belongs to the archive, so the caller must hold its shared pointer until this
// returns.
int32_t extractTo(const ArchiveFile &archive, const ArchiveEntry *entry, const char *destPath)
{
    std::unique_ptr<uint8_t[]> data = entry && !entry->isDirectory ? archive.extract(*entry) : nullptr;
    if (!data)
        return 0;
    // The destination is replaced only when whole: a failure or an interrupt leaves whatever was there
    // as it was.
    prospectra::ReplacingFile out(destPath);
    // The order matters: commit runs only once the file is open and all entry->size bytes are
    // written.
    return out.isOpen() && out.writeAt(0, data.get(), entry->size) && out.commit() ? 1 : 0;
}

// Runs f and turns any exception into the failure value. The result type comes from f alone, so
// each lambda must return one type from all its return statements; that is why they spell out
// int32_t(0) rather than a plain 0 beside other types.
template <typename F>
auto guarded(F f, decltype(f()) failure) noexcept -> decltype(f())
{
    try {
        return f();
    } catch (...) {
        return failure;
    }
}

} // namespace

extern "C" {

int32_t GetTADirectory(char *buffer)
{
    if (!buffer)
        return 0;
    // Set before the guarded part, so the caller has a valid empty string even when the search
    // throws.
    buffer[0] = 0;
    return guarded(
        [&] {
            // The limit is the longest text copyName can copy whole, with one byte kept for the
            // terminator.
            std::string dir = prospectra::gameDirectory(HPI_MAX_NAME - 1);
            copyName(buffer, dir);
            return int32_t(dir.size());
        },
        0);
}

int32_t GetTADirectoryHint(char *buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    return guarded(
        [&] {
            std::string hint = prospectra::gameDirectoryHint(HPI_MAX_NAME - 1);
            size_t n = std::min(hint.size(), size_t(size) - 1);
            std::memcpy(buffer, hint.data(), n);
            buffer[n] = 0;
            // Returns the full length of the hint, not the bytes written, so a caller can see that
            // it was cut: a 20-character hint with size 8 writes 7 characters and a zero, and
            // returns 20.
            return int32_t(std::min(hint.size(), size_t(INT32_MAX)));
        },
        0);
}

uint32_t HPIOpen(const char *archivePath)
{
    if (!archivePath)
        return 0;
    return guarded(
        [&] {
            std::shared_ptr<ArchiveFile> archive = ArchiveFile::open(archivePath);
            // Handles are never 0, so 0 can only mean that opening failed.
            return archive ? HandleTable::instance().addArchive(std::move(archive)) : 0u;
        },
        0u);
}

int32_t HPIClose(uint32_t hpi)
{
    // A second close of the same handle finds nothing and returns 0. Calls already running on
    // other threads keep their own reference to the archive.
    return guarded([&] { return int32_t(HandleTable::instance().removeArchive(hpi) ? 1 : 0); }, 0);
}

// Lists the direct children of one directory, with next as the cursor: start at 0 and pass back
// each result. With three children the calls return 1, 2 and 3, and the fourth returns 0. An
// unknown handle or directory also gives 0, so the end and a failure look alike. A null dir is
// looked up as the empty path.
int32_t HPIDir(uint32_t hpi, int32_t next, const char *dir, char *name, int32_t *type, int32_t *size)
{
    if (next < 0 || !name)
        return 0;
    return guarded(
        [&] {
            // This reference keeps the archive alive for the whole call; directory and entry point
            // into it and would dangle if another thread closed the handle.
            auto archive = HandleTable::instance().archive(hpi);
            const ArchiveEntry *directory = archive ? archive->find(dir ? dir : "") : nullptr;
            if (!directory || !directory->isDirectory || size_t(next) >= directory->children.size())
                return int32_t(0);
            const ArchiveEntry &entry = directory->children[size_t(next)];
            copyName(name, entry.name);
            if (type)
                *type = entry.isDirectory ? 1 : 0;
            if (size)
                *size = entry.isDirectory ? 0 : int32_t(entry.size);
            return next + 1;
        },
        0);
}

int32_t HPIGetFiles(uint32_t hpi, int32_t next, char *name, int32_t *type, int32_t *size)
{
    if (next < 0 || !name)
        return 0;
    return guarded(
        [&] {
            auto archive = HandleTable::instance().archive(hpi);
            if (!archive || size_t(next) >= archive->files().size())
                return int32_t(0);
            // This listing gives the path of a file where HPIDir gives only a child's name, and it
            // reports type 0 throughout.
            const ListedFile &file = archive->files()[size_t(next)];
            copyName(name, file.path);
            if (type)
                *type = 0;
            if (size)
                *size = int32_t(file.entry->size);
            return next + 1;
        },
        0);
}

// Same cursor as HPIDir, but over the archive's whole entry list. The index HPIExtractEntry takes
// is the next value passed in, not the one returned: an entry read with next 4 returns 5 and is
// extracted as 4.
int32_t HPIGetEntries(uint32_t hpi, int32_t next, char *name, int32_t *type, int32_t *size, int32_t *parent)
{
    if (next < 0 || !name)
        return 0;
    return guarded(
        [&] {
            auto archive = HandleTable::instance().archive(hpi);
            if (!archive || size_t(next) >= archive->entries().size())
                return int32_t(0);
            const WalkedEntry &walked = archive->entries()[size_t(next)];
            copyName(name, walked.entry->name);
            if (type)
                *type = walked.entry->isDirectory ? 1 : 0;
            if (size)
                *size = walked.entry->isDirectory ? 0 : int32_t(walked.entry->size);
            if (parent)
                *parent = walked.parent;
            return next + 1;
        },
        0);
}

// The returned block belongs to the table until HPICloseFile. It does not depend on the archive,
// so it stays readable after HPIClose.
char *HPIOpenFile(uint32_t hpi, const char *innerPath)
{
    if (!innerPath)
        return nullptr;
    // The return type is written out because nullptr and char * would otherwise deduce two
    // different types.
    return guarded(
        [&]() -> char * {
            auto archive = HandleTable::instance().archive(hpi);
            const ArchiveEntry *entry = archive ? archive->find(innerPath) : nullptr;
            if (!entry || entry->isDirectory)
                return nullptr;
            std::unique_ptr<uint8_t[]> data = archive->extract(*entry);
            return data ? HandleTable::instance().addBlock(std::move(data), entry->size) : nullptr;
        },
        nullptr);
}

int32_t HPICloseFile(char *data)
{
    if (!data)
        return 0;
    return guarded(
        [&] {
            // The pointer is only looked up, not read, so one that was not handed out or is
            // already closed gives 0.
            return int32_t(HandleTable::instance().removeBlock(data) ? 1 : 0);
        },
        0);
}

// Copies part of a block and returns the bytes copied. Data must be the block's start, as
// HPIOpenFile returned it, since a pointer into its middle is not found; use offset instead. The
// block must stay open until the call returns, because the table's lock covers only the size
// look-up.
int32_t HPIGet(char *dest, char *data, int32_t offset, int32_t count)
{
    if (!dest || !data || offset < 0 || count < 0)
        return 0;
    return guarded(
        [&] {
            size_t size = 0;
            if (!HandleTable::instance().blockSize(data, size) || size_t(offset) >= size)
                return int32_t(0);
            // The check above keeps offset below size, so the subtraction cannot wrap. With size
            // 10, offset 8 and count 5, two bytes are copied.
            size_t n = std::min(size_t(count), size - size_t(offset));
            std::memcpy(dest, data + offset, n);
            return int32_t(n);
        },
        0);
}

int32_t HPIExtractFile(uint32_t hpi, const char *innerPath, const char *destPath)
{
    if (!innerPath || !destPath)
        return 0;
    return guarded(
        [&] {
            auto archive = HandleTable::instance().archive(hpi);
            return archive ? extractTo(*archive, archive->find(innerPath), destPath) : int32_t(0);
        },
        0);
}

int32_t HPIExtractEntry(uint32_t hpi, int32_t entry, const char *destPath)
{
    if (entry < 0 || !destPath)
        return 0;
    return guarded(
        [&] {
            auto archive = HandleTable::instance().archive(hpi);
            if (!archive || size_t(entry) >= archive->entries().size())
                return int32_t(0);
            return extractTo(*archive, archive->entries()[size_t(entry)].entry, destPath);
        },
        0);
}

uint32_t HPICreate(const char *archivePath, void *callback)
{
    (void)callback;
    // An empty path is refused here, before a builder or a handle exists.
    if (!archivePath || !*archivePath)
        return 0;
    return guarded(
        [&] { return HandleTable::instance().addBuilder(std::make_shared<ArchiveBuilder>(archivePath)); }, 0u);
}

int32_t HPICreateDirectory(uint32_t pack, const char *innerDir)
{
    if (!innerDir)
        return 0;
    return guarded(
        [&] {
            // Null for an unknown handle and for one already packed, since packing takes the
            // builder out of the table.
            auto builder = HandleTable::instance().builder(pack);
            return int32_t(builder && builder->createDirectory(innerDir) ? 1 : 0);
        },
        0);
}

int32_t HPIAddFile(uint32_t pack, const char *innerPath, const char *sourcePath)
{
    if (!innerPath || !sourcePath || !*sourcePath)
        return 0;
    return guarded(
        [&] {
            auto builder = HandleTable::instance().builder(pack);
            return int32_t(builder && builder->addFile(innerPath, sourcePath) ? 1 : 0);
        },
        0);
}

int32_t HPIAddFileFromMemory(uint32_t pack, const char *innerPath, const char *data, int32_t size)
{
    // Null data is accepted only with size 0, which adds an empty file.
    if (!innerPath || size < 0 || (!data && size > 0))
        return 0;
    return guarded(
        [&] {
            auto builder = HandleTable::instance().builder(pack);
            const auto *bytes = reinterpret_cast<const uint8_t *>(data);
            // The bytes are copied into a vector, so the caller may free or reuse its buffer once
            // this returns. An unknown handle stops before the copy.
            return int32_t(builder && builder->addMemory(innerPath, std::vector<uint8_t>(bytes, bytes + size)) ? 1 : 0);
        },
        0);
}

int32_t HPIPackArchive(uint32_t pack, int32_t method)
{
    return guarded(
        [&] {
            // Taking the builder ends the handle whether or not pack succeeds, so another attempt
            // needs a new HPICreate. ArchiveBuild::discard relies on this to release a build.
            auto builder = HandleTable::instance().takeBuilder(pack);
            return int32_t(builder && builder->pack(method) ? 1 : 0);
        },
        0);
}

// Packs one file in a single call with a local builder, so no handle enters the table.
int32_t HPIPackFile(const char *sourcePath, const char *destPath)
{
    if (!sourcePath || !destPath || !*destPath)
        return 0;
    return guarded(
        [&] {
            std::string source(sourcePath);
            // Both separators count, and the file is stored under its last path component:
            // "maps/dune.tnt" becomes "dune.tnt". A path with no separator is used whole.
            size_t slash = source.find_last_of("/\\");
            std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
            ArchiveBuilder builder(destPath);
            return int32_t(builder.addFile(name, source) && builder.pack(HPI_METHOD_ZLIB) ? 1 : 0);
        },
        0);
}

int32_t HPISetEncryption(uint32_t pack, int32_t headerKey, int32_t encryptChunks)
{
    return guarded(
        [&] {
            auto builder = HandleTable::instance().builder(pack);
            if (!builder)
                return int32_t(0);
            // The key's bits are kept as they are, so a negative value becomes a large unsigned
            // one. The result of 1 says only that the builder was found.
            builder->setEncryption(uint32_t(headerKey), encryptChunks != 0);
            return int32_t(1);
        },
        0);
}

} // extern "C"
