#pragma once
// The game's files as the console program finds them: loose in its search roots, or inside their archives.
// It binds the archive library hpiutil at run time, by name, and reads archived files into memory.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "hpiutil/Archive.h"

namespace prospectra {

class GameFiles {
public:
    // The library's file name on this platform (libhpiutil.so, hpiutil.dll), as the build names it.
    static const char *libraryFileName();

    // A file found, for the caller to read; it may outlive this object (the library stays loaded while a
    // file read from one of its archives is open). Null when no search root has the file.
    using File = std::unique_ptr<std::istream>;

    // Binds the library; an error when it cannot be loaded or lacks an entry point. The search roots are
    // the current directory, then the game directory: the one given to useGameDirectory, or else the one
    // the library finds, asked on first use.
    static Result<GameFiles> bind(const std::string &libraryName = libraryFileName());
    ~GameFiles();
    GameFiles(GameFiles &&) noexcept;
    GameFiles &operator=(GameFiles &&) noexcept;

    // The file name in directory, from the first search root that has it loose or archived. An error for a
    // loose file that cannot be read, or an archive of a search root that cannot be opened (unless passed
    // over, see passOverUnreadableArchives).
    Result<File> open(const std::string &directory, const std::string &name);
    // A loose file; wildcards pick the first file that fits.
    Result<File> openDOSPath(const std::string &path);
    // A file inside one of root's archives, read into memory.
    Result<File> openHPIPath(const std::string &root, const std::string &innerPath);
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
    // From now on the archives of each search root are listed once and every archive opened stays open
    // until this object goes away (up to a bound on the archives held open), so that the next file asked
    // for costs a look-up per archive instead of reading every archive's directory again. What is found
    // stays what a fresh search finds as long as the roots' archives do not change: for a run over a fixed
    // installation, not for a long-lived program.
    void keepArchivesOpen() { m_keepArchives = true; }
    // Why there is no game directory that can be read, as one line for the user; empty when there is one,
    // or when the library cannot tell.
    std::string gameDirectoryHint() const;

    // The bound library's entry points, for the archive classes (hpiutil/Archive.h); a test may replace one.
    ArchiveEntryPoints &entryPoints();
    const ArchiveEntryPoints &entryPoints() const;

    class Binding;

private:
    explicit GameFiles(std::shared_ptr<Binding> binding);
    // An archive of a search root, opened on first use (left empty when it cannot be opened).
    struct KeptArchive {
        std::string shownPath;
        std::string nativePath;
        bool tried = false;
        Archive archive;
    };
    // Hands visit the archives of a root (ending in a backslash) in search order, each with the path the
    // messages show, until it answers true. An archive that cannot be opened is shown empty.
    void visitArchives(const std::string &root, const std::function<bool(const Archive &, const std::string &)> &visit);
    Result<File> readFromArchive(const Archive &archive, const std::string &shownPath, const std::string &innerPath);

    // Declared first, so destroyed last: the kept archives close while the library is still loaded.
    std::shared_ptr<Binding> m_binding;
    std::vector<std::string> m_roots; // empty until first asked for
    bool m_passOverUnreadable = false;
    bool m_keepArchives = false;
    std::map<std::string, std::vector<KeptArchive>> m_keptArchives; // by root, while m_keepArchives
    // Each open archive holds a file descriptor, and the batch keeps one object per worker: past this many,
    // an archive is opened for each search again, so that a collection of hundreds of archives does not run
    // the process out of descriptors (an archive that fails to open would be passed over, changing results).
    static constexpr size_t kMostArchivesKept = 64;
    size_t m_archivesKept = 0;
};

} // namespace prospectra
