#include "surveycore/Catalogue.h"

#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "gamefiles/DiskFiles.h"
#include "base/xGeneral.h"
#include "tdf/TDFParser.h"

namespace {

// Of the .gp3 archives only this one holds definitions the game itself uses; it comes last so it wins.
const char *const kCataloguePatterns[] = {"*.ufo", "*.hpi", "*.ccx", "*.gpf", "rev31.gp3"};

// The game nests "features" three levels deep; a library that let a directory list itself (or an entry
// with an empty name) must not make the walk recurse without end.
constexpr int kMaxDirectoryDepth = 64;

// Reads the files one after the other in the order of the walk, so that the databases, the counts, the
// debug lines and the first error are those of that order.
class CatalogueLoader {
public:
    CatalogueLoader(prospectra::GameFiles &files, std::ostream *debugLines, std::span<const CatalogueSelection> selections)
        : m_files(files), m_debugLines(debugLines), m_selections(selections) {}

    // The number of definition files read from the archive.
    int loadArchive(const std::string &nativePath, const std::string &shownPath);

private:
    void loadDirectory(const prospectra::Archive &archive, const std::string &dir, int depth);
    void loadFile(const prospectra::Archive &archive, const std::string &path);

    // Each line written and flushed at once, so that it keeps its place among the parser's own lines.
    void debugLine(const std::string &text) {
        *m_debugLines << text << '\n';
        m_debugLines->flush();
    }

    prospectra::GameFiles &m_files;
    std::ostream *m_debugLines;
    std::span<const CatalogueSelection> m_selections;
    int m_filesRead = 0;
};

int CatalogueLoader::loadArchive(const std::string &nativePath, const std::string &shownPath) {
    m_filesRead = 0;
    if (m_debugLines)
        debugLine("Examining archive " + shownPath);
    const prospectra::Archive archive = prospectra::Archive::open(nativePath, m_files.entryPoints());
    if (!archive)
        throw xGeneral(shownPath, "Unable to open HPI Archive");
    loadDirectory(archive, "features", 0);
    return m_filesRead;
}

// Depth first: a subdirectory's whole tree comes before the next entry.
void CatalogueLoader::loadDirectory(const prospectra::Archive &archive, const std::string &dir, int depth) {
    if (depth > kMaxDirectoryDepth)
        throw xGeneral(dir, "Directory nesting too deep");
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    int32_t next = archive.dir(0, dir.c_str(), name, &type, &size);
    while (next != 0) {
        name[HPI_MAX_NAME - 1] = '\0';
        const std::string child = dir + "\\" + name;
        if (type != 0) {
            loadDirectory(archive, child, depth + 1);
        } else {
            if (m_debugLines)
                debugLine("Loading Features from " + child);
            loadFile(archive, child);
        }
        next = archive.dir(next, dir.c_str(), name, &type, &size);
    }
}

void CatalogueLoader::loadFile(const prospectra::Archive &archive, const std::string &path) {
    const prospectra::ArchivedFile file = archive.openFile(path.c_str());
    if (!file)
        throw xGeneral(path, "Unable to load file from HPI archive");
    const char *bytes = file.data();
    ++m_filesRead;
    try {
        // The library ends the block with a zero byte; the text ends at the first one.
        for (const CatalogueSelection &selection : m_selections)
            parseFeatureFile(std::string_view(bytes), selection.database, selection.filter, m_debugLines != nullptr);
    } catch (const xGeneral &) {
        throw xGeneral(path, "Parse failure");
    }
}

void walkCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections, std::ostream *debugLines,
                   CatalogueReport *report) {
    try {
        // Always appended, even after a trailing separator, as the messages show it.
        const std::string gameDir = files.gameDirectory() + "\\";
        CatalogueLoader loader(files, debugLines, selections);
        for (const char *pattern : kCataloguePatterns)
            for (const gamefiles::FoundFile &archive : gamefiles::listFiles(gameDir, pattern)) {
                if (!report) {
                    loader.loadArchive(archive.nativePath, gameDir + archive.name);
                    continue;
                }
                try {
                    if (loader.loadArchive(archive.nativePath, gameDir + archive.name) > 0)
                        report->archivesRead.push_back(archive.nativePath);
                } catch (const xGeneral &error) {
                    report->archivesPassedOver.emplace_back(archive.nativePath, error.what());
                }
            }
    } catch (const std::bad_alloc &) {
        throw xGeneral("Out of memory");
    }
}

} // namespace

void loadFeatureCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections, std::ostream *debugLines) {
    walkCatalogue(files, selections, debugLines, nullptr);
}

void loadFeatureCatalogue(prospectra::GameFiles &files, std::span<const CatalogueSelection> selections, CatalogueReport &report) {
    walkCatalogue(files, selections, nullptr, &report);
}

void loadFeatureCatalogue(prospectra::GameFiles &files, FeatureFilter &filter, FeatureDatabase &database, std::ostream *debugLines) {
    const CatalogueSelection selection{filter, database};
    loadFeatureCatalogue(files, std::span(&selection, 1), debugLines);
}

std::string catalogueWhere(const std::string &gameDirectory) {
    std::string patterns;
    const std::size_t count = std::size(kCataloguePatterns);
    for (std::size_t i = 0; i < count; ++i)
        patterns += std::string(i == 0 ? "" : i + 1 == count ? " and " : ", ") + kCataloguePatterns[i];
    return "the folder features of the archives " + patterns + " of " + gameDirectory;
}
