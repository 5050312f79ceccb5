#pragma once
// The console program's one object for the game's files. It binds the archive library hpiutil at run time,
// holds its entry points for the rest of the program, and hands out input streams on files found loose in
// its search roots or inside their archives. It owns every stream it hands out.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hpiutil/hpiutil.h"

namespace gamefiles {
class SharedLibrary;
}

class HPI {
public:
    // The library's file name on this platform.
    static constexpr const char *libraryFileName = "libhpiutil.so";

    // Binds the library (raises xGeneral when it cannot be loaded or lacks an entry point). The search roots
    // are the current directory, then the game directory: the one given to useGameDirectory, or else the
    // one the library finds, asked on first use.
    HPI();
    explicit HPI(const std::string &libraryName);
    ~HPI();
    HPI(const HPI &) = delete;
    HPI &operator=(const HPI &) = delete;

    // Where a file found inside an archive is read from: a temporary file it is extracted to, or memory.
    enum class Extraction { toTemporaryFile, toMemory };

    // The file name in directory, from the first search root that has it loose or archived; null for none.
    // The search, its order and its errors are the same for both kinds of extraction.
    std::istream *open(const std::string &directory, const std::string &name,
                       Extraction extraction = Extraction::toTemporaryFile);
    // A loose file; wildcards pick the first file that fits. Null for none.
    std::istream *openDOSPath(const std::string &path);
    // A file inside one of root's archives, extracted to a temporary file of the current directory, or read
    // into memory, which leaves nothing on disk. Null for none.
    std::istream *openHPIPath(const std::string &root, const std::string &innerPath,
                              Extraction extraction = Extraction::toTemporaryFile);
    // Gives a stream back; its temporary file, if any, is deleted.
    void close(std::istream *stream);
    // For a file that open() did not give: the shown path of the first archive of the search roots that lists
    // it all the same, whose data for it is then damaged; empty when no archive lists it.
    std::string archiveListing(const std::string &directory, const std::string &name);

    // The search roots, asked of the library only once, on first use, so that every part of a run works on
    // the same folder.
    const std::vector<std::string> &searchRoots();
    // The game directory of the search roots (empty when none was found).
    const std::string &gameDirectory() { return searchRoots().back(); }
    // This directory instead of the library's answer, for the rest of this object's life; without
    // currentDirectoryFirst it is the only root.
    void useGameDirectory(const std::string &directory, bool currentDirectoryFirst = true) {
        m_roots = currentDirectoryFirst ? std::vector<std::string>{".", directory} : std::vector<std::string>{directory};
    }
    // These folders as the search roots, in this order, for the rest of this object's life: for a program
    // that runs the console program in another folder and must find what that run finds.
    void useSearchRoots(std::vector<std::string> roots) { m_roots = std::move(roots); }
    // From now on an archive of a search root that cannot be opened is passed over as one without the file,
    // instead of ending the search with an error: a damaged archive then costs only what it holds.
    void passOverUnreadableArchives() { m_passOverUnreadable = true; }
    // Why there is no game directory that can be read, as one line for the user; empty when there is one,
    // or when the library cannot tell.
    std::string gameDirectoryHint() const;

    // The library's entry points, named as the library names them.
    decltype(&::GetTADirectory) GetTADirectory = nullptr;
    decltype(&::HPIOpen) HPIOpen = nullptr;
    decltype(&::HPIGetFiles) HPIGetFiles = nullptr;
    decltype(&::HPIDir) HPIDir = nullptr;
    decltype(&::HPIClose) HPIClose = nullptr;
    decltype(&::HPIOpenFile) HPIOpenFile = nullptr;
    decltype(&::HPIGet) HPIGet = nullptr;
    decltype(&::HPICloseFile) HPICloseFile = nullptr;
    decltype(&::HPIExtractFile) HPIExtractFile = nullptr;
    decltype(&::HPICreate) HPICreate = nullptr;
    decltype(&::HPICreateDirectory) HPICreateDirectory = nullptr;
    decltype(&::HPIAddFile) HPIAddFile = nullptr;
    decltype(&::HPIAddFileFromMemory) HPIAddFileFromMemory = nullptr;
    decltype(&::HPIPackArchive) HPIPackArchive = nullptr;
    decltype(&::HPIPackFile) HPIPackFile = nullptr;
    // An extension of our own library; null for a library without it.
    decltype(&::GetTADirectoryHint) GetTADirectoryHint = nullptr;

private:
    void bindEntryPoints();
    std::istream *extractFrom(const std::string &archivePath, const std::string &shownPath,
                              const std::string &innerPath, Extraction extraction);
    std::istream *readIntoMemory(uint32_t archive, const std::string &innerPath);
    std::istream *adopt(std::unique_ptr<std::istream> stream);

    std::unique_ptr<gamefiles::SharedLibrary> m_library;
    std::vector<std::string> m_roots; // empty until first asked for
    std::map<std::istream *, std::unique_ptr<std::istream>> m_openStreams;
    std::map<std::istream *, std::string> m_tempFiles; // absolute paths
    bool m_passOverUnreadable = false;
};
