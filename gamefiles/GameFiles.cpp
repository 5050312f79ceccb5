/*
 * Opens a game's files by directory and name, loose on disk or inside archives, which a library
 * bound at run time reads. bind() must succeed before there is an object to use. open() goes
 * through the search roots in order, loose files before archives; visitArchives() is the walk over
 * archives it shares with archiveListing(). A Result carries an error, an empty File for "not
 * found", or a stream. Streams out of archives share the Binding, so they may outlive the object
 * that opened them.
 */
#include "gamefiles/GameFiles.h"

#include <fstream>
#include <new>

#include "gamefiles/DiskFiles.h"
#include "gamefiles/SharedLibrary.h"
#include "base/AsciiCase.h"
#include "base/GameArchives.h"
#include "base/SystemPath.h"

namespace prospectra {

// The loaded library and its entry points, shared by the object and every file read through it, so that
// the library is unloaded only after the last block it handed out went back to it.
class GameFiles::Binding {
public:
    explicit Binding(std::unique_ptr<prospectra::SharedLibrary> library) : m_library(std::move(library)) {}

    ArchiveEntryPoints entryPoints;

private:
    std::unique_ptr<prospectra::SharedLibrary> m_library;

    friend class GameFiles;
};

namespace {

// Leaves a root that already ends in a backslash alone, so it can be applied twice on the way to
// visitArchives(), and m_keptArchives sees one spelling of each root.
std::string withBackslash(const std::string &root) {
    return (!root.empty() && root.back() == '\\') ? root : root + "\\";
}

// A file the library has read into one block of memory, as an input stream. The block goes back to the
// library with the stream.
class ArchivedFileBuffer : public std::streambuf {
public:
    ArchivedFileBuffer(std::shared_ptr<const GameFiles::Binding> binding, ArchivedFile file)
        : m_binding(std::move(binding)), m_file(std::move(file)) {
        // Taken from m_file, as the parameter has been moved from. The cast is there for setg(),
        // which wants a mutable pointer.
        char *block = const_cast<char *>(m_file.data());
        setg(block, block, block + m_file.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override {
        const off_type size = egptr() - eback();
        off_type base = 0;
        if (from == std::ios_base::cur)
            base = gptr() - eback();
        else if (from == std::ios_base::end)
            base = size;
        // Comparing with size - base avoids adding first and overflowing. With 10 bytes and the
        // reader at 4, offsets from -4 to 6 are valid from the current position; 7 fails and
        // leaves the reader where it was.
        if (!(which & std::ios_base::in) || offset < -base || offset > size - base)
            return pos_type(off_type(-1));
        setg(eback(), eback() + base + offset, egptr());
        return pos_type(base + offset);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    // Declared first, so destroyed last: the block goes back while the library is still loaded.
    std::shared_ptr<const GameFiles::Binding> m_binding;
    ArchivedFile m_file;
};

class ArchivedFileStream : public std::istream {
public:
    // The base starts without a buffer because m_buffer is built after it; rdbuf() then attaches
    // the buffer and clears the error state the null one caused.
    ArchivedFileStream(std::shared_ptr<const GameFiles::Binding> binding, ArchivedFile file)
        : std::istream(nullptr), m_buffer(std::move(binding), std::move(file)) {
        rdbuf(&m_buffer);
    }

private:
    ArchivedFileBuffer m_buffer;
};

// A name the library lacks leaves target null. The cast is unchecked, so the field's type must
// match the function the library exports.
template <typename F> void bindOne(const prospectra::SharedLibrary &library, const char *name, F &target) {
    target = reinterpret_cast<F>(library.symbol(name));
}

} // namespace

Result<GameFiles> GameFiles::bind(const std::string &libraryName) {
    std::unique_ptr<prospectra::SharedLibrary> library = prospectra::SharedLibrary::load(libraryName);
    if (!library)
        return Error{libraryName, "Unable to load DLL"};
    // The binding owns the library from here on, so the error return below unloads it again.
    auto binding = std::make_shared<Binding>(std::move(library));
    const prospectra::SharedLibrary &lib = *binding->m_library;
    ArchiveEntryPoints &e = binding->entryPoints;
    bindOne(lib, "GetTADirectory", e.GetTADirectory);
    bindOne(lib, "HPIOpen", e.HPIOpen);
    bindOne(lib, "HPIGetFiles", e.HPIGetFiles);
    bindOne(lib, "HPIDir", e.HPIDir);
    bindOne(lib, "HPIClose", e.HPIClose);
    bindOne(lib, "HPIOpenFile", e.HPIOpenFile);
    bindOne(lib, "HPIGet", e.HPIGet);
    bindOne(lib, "HPICloseFile", e.HPICloseFile);
    bindOne(lib, "HPIExtractFile", e.HPIExtractFile);
    bindOne(lib, "HPICreate", e.HPICreate);
    bindOne(lib, "HPICreateDirectory", e.HPICreateDirectory);
    bindOne(lib, "HPIAddFile", e.HPIAddFile);
    bindOne(lib, "HPIAddFileFromMemory", e.HPIAddFileFromMemory);
    bindOne(lib, "HPIPackArchive", e.HPIPackArchive);
    bindOne(lib, "HPIPackFile", e.HPIPackFile);
    // Extensions of our own library; null for a library without them.
    bindOne(lib, "GetTADirectoryHint", e.GetTADirectoryHint);
    bindOne(lib, "HPIGetEntries", e.HPIGetEntries);
    bindOne(lib, "HPIExtractEntry", e.HPIExtractEntry);
    bindOne(lib, "HPISetEncryption", e.HPISetEncryption);
    // These fifteen are required, those that write archives included. The four extensions may stay
    // null and must be tested before a call, as gameDirectoryHint() does.
    if (!e.GetTADirectory || !e.HPIOpen || !e.HPIGetFiles || !e.HPIDir || !e.HPIClose || !e.HPIOpenFile ||
        !e.HPIGet || !e.HPICloseFile || !e.HPIExtractFile || !e.HPICreate || !e.HPICreateDirectory ||
        !e.HPIAddFile || !e.HPIAddFileFromMemory || !e.HPIPackArchive || !e.HPIPackFile)
        // The origin the console program has always shown for this failure.
        return Error{"HPI::HPI", "DLL load failure"};
    return GameFiles(std::move(binding));
}

GameFiles::GameFiles(std::shared_ptr<Binding> binding) : m_binding(std::move(binding)) {}
GameFiles::~GameFiles() = default;
GameFiles::GameFiles(GameFiles &&) noexcept = default;
GameFiles &GameFiles::operator=(GameFiles &&) noexcept = default;

// The table lives in the shared Binding, so its address stays the same when the GameFiles is
// moved.
ArchiveEntryPoints &GameFiles::entryPoints() { return m_binding->entryPoints; }
const ArchiveEntryPoints &GameFiles::entryPoints() const { return m_binding->entryPoints; }

// Asks the library for the game directory at first use only; afterwards the list holds two entries
// and is returned as it is.
const std::vector<std::string> &GameFiles::searchRoots() {
    if (m_roots.empty()) {
        char directory[HPI_MAX_NAME] = {};
        entryPoints().GetTADirectory(directory);
        directory[HPI_MAX_NAME - 1] = '\0';
        // Drive roots do not exist on this platform; the current and the game directory are the only roots.
        m_roots = {".", directory};
    }
    return m_roots;
}

std::string GameFiles::gameDirectoryHint() const {
    const auto hintOf = entryPoints().GetTADirectoryHint;
    if (!hintOf)
        return {};
    std::string hint(1024, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int32_t length = hintOf(hint.data(), int32_t(hint.size()));
        if (length < 0)
            return {};
        // A length below the buffer's size means the text fitted; otherwise it tells the room
        // needed. An answer of 1500 to the first 1024 bytes leads to a buffer of 1501, where 1500
        // fits. There is no third try: the hint is then empty.
        if (size_t(length) < hint.size()) {
            hint.resize(size_t(length));
            return hint;
        }
        hint.assign(size_t(length) + 1, '\0');
    }
    return {};
}

const char *GameFiles::libraryFileName() { return PROSPECTRA_HPIUTIL_FILE_NAME; }

Result<GameFiles::File> GameFiles::open(const std::string &directory, const std::string &name) {
    for (const std::string &root : searchRoots()) {
        const std::string r = withBackslash(root);
        // For "maps" and "a.ota" under "." this tries ".\a.ota" and ".\maps\a.ota", and the
        // archives are then asked for "maps\a.ota".
        for (const std::string &path : {r + name, r + directory + "\\" + name}) {
            Result<File> loose = openDOSPath(path);
            // An error ends the search just as a found file does; only an empty File lets it go
            // on. A loose file that fails to open is therefore not replaced by an archived one.
            if (!loose || *loose)
                return loose;
        }
        Result<File> archived = openHPIPath(r, directory + "\\" + name);
        if (!archived || *archived)
            return archived;
    }
    return File();
}

std::string GameFiles::archiveListing(const std::string &directory, const std::string &name) {
    for (const std::string &root : searchRoots()) {
        std::string listedIn;
        visitArchives(withBackslash(root), [&](const Archive &archive, const std::string &shownPath) {
            // Unreadable archives are passed over here whatever m_passOverUnreadable says, as this
            // method has no error to return.
            if (!archive)
                return false;
            bool listed = false;
            char entry[HPI_MAX_NAME] = {};
            int32_t type = 0, size = 0;
            // Each call continues from the value the last one returned, and 0 ends the list. After
            // a match dir() runs once more and may overwrite entry, so the answer is kept in
            // listed.
            for (int32_t next = archive.dir(0, directory.c_str(), entry, &type, &size); next != 0 && !listed;
                 next = archive.dir(next, directory.c_str(), entry, &type, &size)) {
                entry[HPI_MAX_NAME - 1] = '\0';
                listed = type == 0 && prospectra::sameIgnoringAsciiCase(entry, name);
            }
            if (listed)
                listedIn = shownPath;
            return listed;
        });
        if (!listedIn.empty())
            return listedIn;
    }
    return {};
}

Result<GameFiles::File> GameFiles::openDOSPath(const std::string &path) {
    std::optional<prospectra::FoundFile> found = prospectra::findFirstFile(path);
    if (!found)
        return File();
    if (found->size > UINT32_MAX)
        return Error{path, "File too large to open"};
    std::unique_ptr<std::ifstream> stream;
    try {
        stream = std::make_unique<std::ifstream>(prospectra::filePath(found->nativePath), std::ios::in | std::ios::binary);
    } catch (const std::bad_alloc &) {
        return Error{"HPI::openDOSPath", "Not enough memory"};
    }
    if (!stream->is_open())
        return Error{path, "Problem with open stream"};
    return File(std::move(stream));
}

Result<GameFiles::File> GameFiles::openHPIPath(const std::string &root, const std::string &innerPath) {
    try {
        // Stays an empty File when the root has no archives or none of them holds the path.
        Result<File> file = File();
        visitArchives(withBackslash(root), [&](const Archive &archive, const std::string &shownPath) {
            file = readFromArchive(archive, shownPath, innerPath);
            return !file || *file;
        });
        return file;
    } catch (const std::bad_alloc &) {
        return Error{"HPI::openHPIPath", "Not enough memory"};
    }
}

// Calls visit for one archive after another until it returns true. One that cannot be opened
// arrives as an empty Archive, so the visitor decides whether that is an error.
void GameFiles::visitArchives(const std::string &root,
                              const std::function<bool(const Archive &, const std::string &)> &visit) {
    // Within one root, the archives of the first extension win.
    if (!m_keepArchives) {
        for (std::string_view extension : prospectra::kArchiveExtensions)
            for (const prospectra::FoundFile &found : prospectra::listFiles(root, "*" + std::string(extension)))
                if (visit(Archive::open(found.nativePath, entryPoints()), root + found.name))
                    return;
        return;
    }
    // A root is listed once; archives added to its folder later are not seen by this object.
    auto kept = m_keptArchives.find(root);
    if (kept == m_keptArchives.end()) {
        // Listed whole before it is remembered: a listing cut short by a lack of memory is not kept.
        std::vector<KeptArchive> archives;
        for (std::string_view extension : prospectra::kArchiveExtensions)
            for (prospectra::FoundFile &found : prospectra::listFiles(root, "*" + std::string(extension)))
                archives.push_back({root + found.name, std::move(found.nativePath), false, Archive()});
        kept = m_keptArchives.emplace(root, std::move(archives)).first;
    }
    for (KeptArchive &archive : kept->second) {
        // Past the limit, which counts the open archives of all roots together, an archive not
        // tried before is opened for this visit only. Those already tried are still served from
        // the list.
        if (!archive.tried && m_archivesKept >= kMostArchivesKept) {
            if (visit(Archive::open(archive.nativePath, entryPoints()), archive.shownPath))
                return;
            continue;
        }
        if (!archive.tried) {
            archive.archive = Archive::open(archive.nativePath, entryPoints());
            // Set after a failed opening too, so an unreadable archive is not tried again; only a
            // successful one counts towards the limit.
            archive.tried = true;
            m_archivesKept += archive.archive ? 1 : 0;
        }
        if (visit(archive.archive, archive.shownPath))
            return;
    }
}

Result<GameFiles::File> GameFiles::readFromArchive(const Archive &archive, const std::string &shownPath,
                                                   const std::string &innerPath) {
    // An empty File reads as "not in this archive" and the walk goes on, while the error below
    // would end it.
    if (!archive && m_passOverUnreadable)
        return File();
    if (!archive)
        return Error{shownPath, "Unable to open HPI archive"};
    ArchivedFile file = archive.openFile(innerPath.c_str());
    if (!file)
        return File();
    return File(std::make_unique<ArchivedFileStream>(m_binding, std::move(file)));
}

} // namespace prospectra
