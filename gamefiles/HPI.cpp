/*
 * Opens a game's files by directory and name, loose or out of archives, through a library loaded
 * at run time. What open() finds passes through adopt(), which keeps the stream and hands the
 * caller a bare pointer, valid until close() or the destructor. A file not found is null, while
 * failures such as a library that does not load throw xGeneral. An archived file is either read
 * from a block of the library's memory or extracted to a temporary file, which m_tempFiles ties to
 * its stream.
 */
#include "gamefiles/HPI.h"

#include <atomic>
#include <fstream>
#include <iostream>
#include <new>

#include "gamefiles/DiskFiles.h"
#include "gamefiles/SharedLibrary.h"
#include "gamefiles/TempFiles.h"
#include "base/AsciiCase.h"
#include "base/GameArchives.h"
#include "base/TempExtraction.h"
#include "base/xGeneral.h"

namespace {

// Process-wide and never reset, so every extraction of a run gets a name of its own, also when several
// archive objects extract at once.
std::atomic<uint64_t> g_extractionCounter{0};


std::string withBackslash(const std::string &root) {
    return (!root.empty() && root.back() == '\\') ? root : root + "\\";
}

// A file the library has read into one block of memory, as an input stream. The block is the library's and
// goes back to it with the stream.
class ArchivedFileBuffer : public std::streambuf {
public:
    using Release = decltype(&::HPICloseFile);
    ArchivedFileBuffer(char *block, size_t size, Release release) : m_release(release) {
        setg(block, block, block + size);
    }
    // Seeking passes eback() on unchanged, so the library gets back the very pointer it handed
    // out.
    ~ArchivedFileBuffer() override { m_release(eback()); }
    // A copy would give the same block back twice.
    ArchivedFileBuffer(const ArchivedFileBuffer &) = delete;
    ArchivedFileBuffer &operator=(const ArchivedFileBuffer &) = delete;

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override {
        const off_type size = egptr() - eback();
        off_type base = 0;
        if (from == std::ios_base::cur)
            base = gptr() - eback();
        else if (from == std::ios_base::end)
            base = size;
        // Checked before base and offset are added. With 10 bytes, -10 from the end leads to
        // position 0, while -11 or +1 fails without moving the reader.
        if (!(which & std::ios_base::in) || offset < -base || offset > size - base)
            return pos_type(off_type(-1));
        setg(eback(), eback() + base + offset, egptr());
        return pos_type(base + offset);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    Release m_release;
};

class ArchivedFileStream : public std::istream {
public:
    ArchivedFileStream(char *block, size_t size, ArchivedFileBuffer::Release release)
        : std::istream(nullptr), m_buffer(block, size, release) {
        // Also clears the bad state that came from starting on a null buffer; m_buffer did not
        // exist yet when the base was built.
        rdbuf(&m_buffer);
    }

private:
    ArchivedFileBuffer m_buffer;
};

template <typename F> void bindOne(const gamefiles::SharedLibrary &library, const char *name, F &target) {
    target = reinterpret_cast<F>(library.symbol(name));
}

} // namespace

HPI::HPI() : HPI(libraryFileName) {}

HPI::HPI(const std::string &libraryName) {
    m_library = gamefiles::SharedLibrary::load(libraryName);
    if (!m_library)
        throw xGeneral(libraryName, "Unable to load DLL");
    // Needs m_library, so it comes after the load. If it throws, no object comes into being.
    bindEntryPoints();
}

const std::vector<std::string> &HPI::searchRoots() {
    // Two entries are stored at the first call, so the library is asked once per object.
    if (m_roots.empty()) {
        char directory[HPI_MAX_NAME] = {};
        GetTADirectory(directory);
        directory[HPI_MAX_NAME - 1] = '\0';
        // Drive roots do not exist on this platform; the current and the game directory are the only roots.
        m_roots = {".", directory};
    }
    return m_roots;
}

void HPI::bindEntryPoints() {
    const gamefiles::SharedLibrary &lib = *m_library;
    bindOne(lib, "GetTADirectory", GetTADirectory);
    bindOne(lib, "HPIOpen", HPIOpen);
    bindOne(lib, "HPIGetFiles", HPIGetFiles);
    bindOne(lib, "HPIDir", HPIDir);
    bindOne(lib, "HPIClose", HPIClose);
    bindOne(lib, "HPIOpenFile", HPIOpenFile);
    bindOne(lib, "HPIGet", HPIGet);
    bindOne(lib, "HPICloseFile", HPICloseFile);
    bindOne(lib, "HPIExtractFile", HPIExtractFile);
    bindOne(lib, "HPICreate", HPICreate);
    bindOne(lib, "HPICreateDirectory", HPICreateDirectory);
    bindOne(lib, "HPIAddFile", HPIAddFile);
    bindOne(lib, "HPIAddFileFromMemory", HPIAddFileFromMemory);
    bindOne(lib, "HPIPackArchive", HPIPackArchive);
    bindOne(lib, "HPIPackFile", HPIPackFile);
    bindOne(lib, "GetTADirectoryHint", GetTADirectoryHint);
    // GetTADirectoryHint is left out of this test: a library without it is accepted, and
    // gameDirectoryHint() then answers with an empty text.
    if (!GetTADirectory || !HPIOpen || !HPIGetFiles || !HPIDir || !HPIClose || !HPIOpenFile || !HPIGet ||
        !HPICloseFile || !HPIExtractFile || !HPICreate || !HPICreateDirectory || !HPIAddFile ||
        !HPIAddFileFromMemory || !HPIPackArchive || !HPIPackFile)
        throw xGeneral("HPI::HPI", "DLL load failure");
}

std::string HPI::gameDirectoryHint() const {
    if (!GetTADirectoryHint)
        return {};
    std::string hint(1024, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int32_t length = GetTADirectoryHint(hint.data(), int32_t(hint.size()));
        if (length < 0)
            return {};
        // Equal is too long, as the buffer must also hold the ending zero: 1023 fits in 1024
        // bytes, while 1024 makes the buffer 1025 for the second and last try.
        if (size_t(length) < hint.size()) {
            hint.resize(size_t(length));
            return hint;
        }
        hint.assign(size_t(length) + 1, '\0');
    }
    return {};
}

HPI::~HPI() {
    // close() erases the entry it is given, so begin() names another stream each time until the
    // map is empty.
    while (!m_openStreams.empty())
        close(m_openStreams.begin()->first);
    // Comes last because streams over a library block call HPICloseFile when destroyed, and that
    // code must still be loaded.
    m_library.reset();
}

// The roots are finished one by one, so a file inside an archive of the first root wins over a
// loose one in the second.
std::istream *HPI::open(const std::string &directory, const std::string &name, Extraction extraction) {
    for (const std::string &root : searchRoots()) {
        std::string r = withBackslash(root);
        if (std::istream *s = openDOSPath(r + name))
            return s;
        if (std::istream *s = openDOSPath(r + directory + "\\" + name))
            return s;
        if (std::istream *s = openHPIPath(r, directory + "\\" + name, extraction))
            return s;
    }
    return nullptr;
}

std::string HPI::archiveListing(const std::string &directory, const std::string &name) {
    for (const std::string &root : searchRoots()) {
        const std::string r = withBackslash(root);
        for (std::string_view extension : base::kArchiveExtensions)
            for (const gamefiles::FoundFile &archive : gamefiles::listFiles(r, "*" + std::string(extension))) {
                const uint32_t handle = HPIOpen(archive.nativePath.c_str());
                // Skipped without an error, whereas open() throws for such an archive unless
                // m_passOverUnreadable is set.
                if (handle == 0)
                    continue;
                bool listed = false;
                char entry[HPI_MAX_NAME] = {};
                int32_t type = 0, size = 0;
                // HPIDir is given its own last answer to reach the next entry, from 0 at the start
                // until it answers 0.
                for (int32_t next = HPIDir(handle, 0, directory.c_str(), entry, &type, &size); next != 0 && !listed;
                     next = HPIDir(handle, next, directory.c_str(), entry, &type, &size)) {
                    entry[HPI_MAX_NAME - 1] = '\0';
                    listed = type == 0 && base::sameIgnoringAsciiCase(entry, name);
                }
                // Closed before the result is looked at, so that neither way on leaves the archive
                // open.
                HPIClose(handle);
                if (listed)
                    return r + archive.name;
            }
    }
    return {};
}

std::istream *HPI::openDOSPath(const std::string &path) {
    std::optional<gamefiles::FoundFile> found = gamefiles::findFirstFile(path);
    if (!found)
        return nullptr;
    // A file of exactly UINT32_MAX bytes still passes. Throwing ends the whole search, so no
    // archived copy is tried instead.
    if (found->size > UINT32_MAX)
        throw xGeneral(path, "File too large to open");
    std::unique_ptr<std::ifstream> stream;
    try {
        stream = std::make_unique<std::ifstream>(found->nativePath, std::ios::in | std::ios::binary);
    } catch (const std::bad_alloc &) {
        throw xGeneral("HPI::openDOSPath", "Not enough memory");
    }
    if (!stream->is_open())
        throw xGeneral(path, "Problem with open stream");
    return adopt(std::move(stream));
}

std::istream *HPI::openHPIPath(const std::string &root, const std::string &innerPath, Extraction extraction) {
    try {
        std::string r = withBackslash(root);
        // Within one root, the archives of the first extension win.
        for (std::string_view extension : base::kArchiveExtensions)
            for (const gamefiles::FoundFile &archive : gamefiles::listFiles(r, "*" + std::string(extension)))
                if (std::istream *s = extractFrom(archive.nativePath, r + archive.name, innerPath, extraction))
                    return s;
        return nullptr;
    } catch (const std::bad_alloc &) {
        throw xGeneral("HPI::openHPIPath", "Not enough memory");
    }
}

std::istream *HPI::extractFrom(const std::string &archivePath, const std::string &shownPath,
                               const std::string &innerPath, Extraction extraction) {
    uint32_t handle = HPIOpen(archivePath.c_str());
    // Null sends openHPIPath() on to the next archive; the exception below ends the search.
    if (handle == 0 && m_passOverUnreadable)
        return nullptr;
    if (handle == 0)
        throw xGeneral(shownPath, "Unable to open HPI archive");
    // Every archive opened takes a number, so that temporary names do not depend on the kind of extraction.
    const uint64_t number = g_extractionCounter++;
    if (extraction == Extraction::toMemory) {
        std::istream *stream = readIntoMemory(handle, innerPath);
        HPIClose(handle);
        return stream;
    }
    std::string name = std::string(base::kTempExtractionPrefix) + std::to_string(number);
    // Tracked before the library writes the file, and released again if extraction fails.
    // release() takes the text that track() returned, not name.
    std::string tracked = tempfiles::track(name);
    if (!HPIExtractFile(handle, innerPath.c_str(), name.c_str())) {
        HPIClose(handle);
        tempfiles::release(tracked);
        return nullptr;
    }
    HPIClose(handle);
    // The caller tests the stream's state.
    std::istream *stream = adopt(std::make_unique<std::ifstream>(name, std::ios::in | std::ios::binary));
    // Lets close() find the temporary file that belongs to this stream; streams read into memory
    // have no entry.
    m_tempFiles[stream] = tracked;
    return stream;
}

// The library hands out the block without its size; HPIGet answers whether a byte exists at an offset, so
// the size is found by halving (files in archives are below 2 GiB).
std::istream *HPI::readIntoMemory(uint32_t archive, const std::string &innerPath) {
    char *block = HPIOpenFile(archive, innerPath.c_str());
    if (!block)
        return nullptr;
    std::unique_ptr<std::istream> stream;
    try {
        // A byte at middle - 1 means the size is at least middle, no byte that it is smaller. The
        // halving rounds up: at low 2 and high 3 it probes offset 2 and ends at 3 or 2, where
        // rounding down would keep middle at 2 and never end. An empty file fails every probe and
        // gives 0. The sums need 64 bits, as high - low + 1 starts at 2147483648.
        int64_t low = 0, high = INT32_MAX; // low <= size <= high
        char probe = 0;
        while (low < high) {
            const int64_t middle = low + (high - low + 1) / 2;
            if (HPIGet(&probe, block, int32_t(middle - 1), 1) == 1)
                low = middle;
            else
                high = middle - 1;
        }
        stream = std::make_unique<ArchivedFileStream>(block, size_t(low), HPICloseFile);
    } catch (...) {
        // Without a stream nothing else would give the block back. adopt() stays outside the try
        // because the finished stream returns the block itself.
        HPICloseFile(block);
        throw;
    }
    return adopt(std::move(stream));
}

std::istream *HPI::adopt(std::unique_ptr<std::istream> stream) {
    // Read before the move below empties stream; the address serves as the key in both maps.
    std::istream *key = stream.get();
    m_openStreams.emplace(key, std::move(stream));
    return key;
}

void HPI::close(std::istream *stream) {
    auto open = m_openStreams.find(stream);
    if (open == m_openStreams.end()) {
        std::cerr << "Request to close an unknown stream!" << std::endl;
    } else {
        // Destroys the stream, so a temporary file is closed before it is released below.
        m_openStreams.erase(open);
    }
    // The pointer is only a key by now, as its object may be gone. The entry has to go too: a
    // later stream at the same address would otherwise be tied to this old temporary file.
    auto temp = m_tempFiles.find(stream);
    if (temp != m_tempFiles.end()) {
        tempfiles::release(temp->second);
        m_tempFiles.erase(temp);
    }
}
