#include "surveycore/Catalogue.h"

#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "gamefiles/DiskFiles.h"
#include "tdf/TDFParser.h"

namespace {

// Of the .gp3 archives only this one holds definitions the game itself uses; it comes last so it wins.
const char *const kCataloguePatterns[] = {"*.ufo", "*.hpi", "*.ccx", "*.gpf", "rev31.gp3"};

// The game nests "features" three levels deep; a library that let a directory list itself (or an entry
// with an empty name) must not make the walk recurse without end.
constexpr int kMaxDirectoryDepth = 64;

// Gives a library resource back on every way out, errors included.
template <typename Release> class Guard {
public:
    explicit Guard(Release release) : m_release(release) {}
    ~Guard() { m_release(); }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    Release m_release;
};

using prospectra::Error;
using prospectra::Result;

// Reads the files one after the other in the order of the walk, so that the databases, the counts, the
// notes and the first error are those of that order.
class CatalogueLoader {
public:
    CatalogueLoader(HPI &hpi, const CatalogueNotes &notes, std::span<const CatalogueSelection> selections)
        : m_hpi(hpi), m_notes(notes), m_selections(selections) {}

    // The number of definition files read from the archive.
    Result<int> loadArchive(const std::string &nativePath, const std::string &shownPath);

private:
    Result<void> loadDirectory(uint32_t archive, const std::string &dir, int depth);
    Result<void> loadFile(uint32_t archive, const std::string &path);

    void note(CatalogueNote::Kind kind, std::string text = {}) {
        if (m_notes)
            m_notes(CatalogueNote{kind, std::move(text)});
    }

    HPI &m_hpi;
    const CatalogueNotes &m_notes;
    std::span<const CatalogueSelection> m_selections;
    int m_filesRead = 0;
};

Result<int> CatalogueLoader::loadArchive(const std::string &nativePath, const std::string &shownPath) {
    m_filesRead = 0;
    note(CatalogueNote::Kind::ArchiveExamined, shownPath);
    const uint32_t archive = m_hpi.HPIOpen(nativePath.c_str());
    if (archive == 0)
        return Error{shownPath, "Unable to open HPI Archive"};
    Guard closeArchive([&] { m_hpi.HPIClose(archive); });
    if (Result<void> loaded = loadDirectory(archive, "features", 0); !loaded)
        return loaded.error();
    return m_filesRead;
}

// Depth first: a subdirectory's whole tree comes before the next entry.
Result<void> CatalogueLoader::loadDirectory(uint32_t archive, const std::string &dir, int depth) {
    if (depth > kMaxDirectoryDepth)
        return Error{dir, "Directory nesting too deep"};
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    int32_t next = m_hpi.HPIDir(archive, 0, dir.c_str(), name, &type, &size);
    while (next != 0) {
        name[HPI_MAX_NAME - 1] = '\0';
        const std::string child = dir + "\\" + name;
        Result<void> loaded;
        if (type != 0) {
            loaded = loadDirectory(archive, child, depth + 1);
        } else {
            note(CatalogueNote::Kind::FileLoading, child);
            loaded = loadFile(archive, child);
        }
        if (!loaded)
            return loaded;
        next = m_hpi.HPIDir(archive, next, dir.c_str(), name, &type, &size);
    }
    return {};
}

Result<void> CatalogueLoader::loadFile(uint32_t archive, const std::string &path) {
    char *bytes = m_hpi.HPIOpenFile(archive, path.c_str());
    if (!bytes)
        return Error{path, "Unable to load file from HPI archive"};
    Guard closeFile([&] { m_hpi.HPICloseFile(bytes); });
    ++m_filesRead;
    // The library ends the block with a zero byte; the text ends at the first one.
    for (const CatalogueSelection &selection : m_selections) {
        const FeatureFileParse parse = parseFeatureFile(std::string_view(bytes), selection.database, selection.filter);
        for (int32_t i = 0; i < parse.suppliedSemicolons; ++i)
            note(CatalogueNote::Kind::SemicolonSupplied);
        if (!parse.outcome) {
            note(CatalogueNote::Kind::SyntaxError, parse.outcome.error().message);
            return Error{path, "Parse failure"};
        }
    }
    return {};
}

Result<void> walkCatalogue(HPI &hpi, std::span<const CatalogueSelection> selections, const CatalogueNotes &notes,
                           CatalogueReport *report) {
    try {
        // Always appended, even after a trailing separator, as the messages show it.
        const std::string gameDir = hpi.gameDirectory() + "\\";
        CatalogueLoader loader(hpi, notes, selections);
        for (const char *pattern : kCataloguePatterns)
            for (const gamefiles::FoundFile &archive : gamefiles::listFiles(gameDir, pattern)) {
                const Result<int> files = loader.loadArchive(archive.nativePath, gameDir + archive.name);
                if (!report) {
                    if (!files)
                        return files.error();
                } else if (!files) {
                    report->archivesPassedOver.emplace_back(archive.nativePath, files.error().text());
                } else if (*files > 0) {
                    report->archivesRead.push_back(archive.nativePath);
                }
            }
    } catch (const std::bad_alloc &) {
        return Error{{}, "Out of memory"};
    }
    return {};
}

} // namespace

Result<void> loadFeatureCatalogue(HPI &hpi, std::span<const CatalogueSelection> selections,
                                  const CatalogueNotes &notes) {
    return walkCatalogue(hpi, selections, notes, nullptr);
}

Result<void> loadFeatureCatalogue(HPI &hpi, std::span<const CatalogueSelection> selections, CatalogueReport &report,
                                  const CatalogueNotes &notes) {
    return walkCatalogue(hpi, selections, notes, &report);
}

Result<void> loadFeatureCatalogue(HPI &hpi, FeatureFilter &filter, FeatureDatabase &database,
                                  const CatalogueNotes &notes) {
    const CatalogueSelection selection{filter, database};
    return loadFeatureCatalogue(hpi, std::span(&selection, 1), notes);
}

std::string catalogueWhere(const std::string &gameDirectory) {
    std::string patterns;
    const std::size_t count = std::size(kCataloguePatterns);
    for (std::size_t i = 0; i < count; ++i)
        patterns += std::string(i == 0 ? "" : i + 1 == count ? " and " : ", ") + kCataloguePatterns[i];
    return "the folder features of the archives " + patterns + " of " + gameDirectory;
}
