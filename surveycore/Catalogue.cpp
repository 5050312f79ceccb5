#include "surveycore/Catalogue.h"

#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "gamefiles/DiskFiles.h"
#include "tdf/TDFParser.h"

namespace prospectra {

namespace {

// Of the .gp3 archives only this one holds definitions the game itself uses; it comes last so it wins.
const char *const kCataloguePatterns[] = {"*.ufo", "*.hpi", "*.ccx", "*.gpf", "rev31.gp3"};

// The game nests "features" three levels deep; a library that let a directory list itself (or an entry
// with an empty name) must not make the walk recurse without end.
constexpr int kMaxDirectoryDepth = 64;

using prospectra::Error;
using prospectra::Result;

// Reads the files one after the other in the order of the walk, so that the databases, the counts, the
// notes and the first error are those of that order.
class CatalogueLoader {
public:
    CatalogueLoader(prospectra::GameFiles &files, const CatalogueNotes &notes,
                    std::span<const CatalogueSelection> selections)
        : m_files(files), m_notes(notes), m_selections(selections) {}

    // The number of definition files read from the archive.
    Result<int> loadArchive(const std::string &nativePath, const std::string &shownPath);

private:
    Result<void> loadDirectory(const prospectra::Archive &archive, const std::string &dir, int depth);
    Result<void> loadFile(const prospectra::Archive &archive, const std::string &path);

    void note(CatalogueNote::Kind kind, std::string text = {}) {
        if (m_notes)
            m_notes(CatalogueNote{kind, std::move(text)});
    }

    prospectra::GameFiles &m_files;
    const CatalogueNotes &m_notes;
    std::span<const CatalogueSelection> m_selections;
    int m_filesRead = 0;
};

Result<int> CatalogueLoader::loadArchive(const std::string &nativePath, const std::string &shownPath) {
    m_filesRead = 0;
    note(CatalogueNote::Kind::ArchiveExamined, shownPath);
    const prospectra::Archive archive = prospectra::Archive::open(nativePath, m_files.entryPoints());
    if (!archive)
        return Error{shownPath, "Unable to open HPI Archive"};
    if (Result<void> loaded = loadDirectory(archive, "features", 0); !loaded)
        return loaded.error();
    return m_filesRead;
}

// Depth first: a subdirectory's whole tree comes before the next entry.
Result<void> CatalogueLoader::loadDirectory(const prospectra::Archive &archive, const std::string &dir, int depth) {
    if (depth > kMaxDirectoryDepth)
        return Error{dir, "Directory nesting too deep"};
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    int32_t next = archive.dir(0, dir.c_str(), name, &type, &size);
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
        next = archive.dir(next, dir.c_str(), name, &type, &size);
    }
    return {};
}

Result<void> CatalogueLoader::loadFile(const prospectra::Archive &archive, const std::string &path) {
    const prospectra::ArchivedFile file = archive.openFile(path.c_str());
    if (!file)
        return Error{path, "Unable to load file from HPI archive"};
    const char *bytes = file.data();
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

Result<void> walkCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections, const CatalogueNotes &notes,
                           CatalogueReport *report) {
    try {
        // Always appended, even after a trailing separator, as the messages show it.
        const std::string gameDir = files.gameDirectory() + "\\";
        CatalogueLoader loader(files, notes, selections);
        for (const char *pattern : kCataloguePatterns)
            for (const prospectra::FoundFile &archive : prospectra::listFiles(gameDir, pattern)) {
                const Result<int> read = loader.loadArchive(archive.nativePath, gameDir + archive.name);
                if (!report) {
                    if (!read)
                        return read.error();
                } else if (!read) {
                    report->archivesPassedOver.emplace_back(archive.nativePath, read.error().text());
                } else if (*read > 0) {
                    report->archivesRead.push_back(archive.nativePath);
                }
            }
    } catch (const std::bad_alloc &) {
        return Error{{}, "Out of memory"};
    }
    return {};
}

} // namespace

Result<void> loadFeatureCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections,
                                  const CatalogueNotes &notes) {
    return walkCatalogue(files, selections, notes, nullptr);
}

Result<void> loadFeatureCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections, CatalogueReport &report,
                                  const CatalogueNotes &notes) {
    return walkCatalogue(files, selections, notes, &report);
}

Result<void> loadFeatureCatalogue(prospectra::GameFiles &files, FeatureFilter &filter, FeatureDatabase &database,
                                  const CatalogueNotes &notes) {
    const CatalogueSelection selection{filter, database};
    return loadFeatureCatalogue(files, std::span(&selection, 1), notes);
}

std::string catalogueWhere(const std::string &gameDirectory) {
    std::string patterns;
    const std::size_t count = std::size(kCataloguePatterns);
    for (std::size_t i = 0; i < count; ++i)
        patterns += std::string(i == 0 ? "" : i + 1 == count ? " and " : ", ") + kCataloguePatterns[i];
    return "the folder features of the archives " + patterns + " of " + gameDirectory;
}

} // namespace prospectra
