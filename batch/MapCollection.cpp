#include "batch/MapCollection.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "base/GameArchives.h"
#include "gamefiles/DiskFiles.h"

namespace {

std::string lowerCase(std::string text) {
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithMapExtension(const std::string &name) {
    return name.size() > 4 && lowerCase(name.substr(name.size() - 4)) == ".tnt";
}

std::string plainCharacters(const std::string &name) {
    std::string plain;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        plain += byte < 128 && (std::isalnum(byte) || c == '-' || c == '_') ? c : '_';
    }
    return plain;
}

// The entries of an archive's "maps" folder; an archive the library cannot open has none here (its maps
// fail when they are surveyed, if the console program would take them from it).
void addArchiveEntries(HPI &hpi, const std::string &archivePath, std::vector<std::string> &entries) {
    const uint32_t archive = hpi.HPIOpen(archivePath.c_str());
    if (archive == 0)
        return;
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    for (int32_t next = hpi.HPIDir(archive, 0, "maps", name, &type, &size); next != 0;
         next = hpi.HPIDir(archive, next, "maps", name, &type, &size)) {
        name[HPI_MAX_NAME - 1] = '\0';
        if (type == 0)
            entries.emplace_back(name);
    }
    hpi.HPIClose(archive);
}

} // namespace

std::string mapStemOfEntry(const std::string &entry) {
    if (!endsWithMapExtension(entry))
        return {};
    const std::string stem = entry.substr(0, entry.size() - 4);
    if (stem.find("..") != std::string::npos)
        return {};
    for (const char c : stem)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {};
    return stem;
}

std::vector<CollectedMap> collectMaps(HPI &hpi) {
    const std::string gameDir = hpi.gameDirectory() + "\\";
    std::vector<std::string> entries;
    for (const gamefiles::FoundFile &loose : gamefiles::listFiles(gameDir + "maps\\", "*.tnt"))
        entries.push_back(loose.name);
    for (std::string_view extension : base::kArchiveExtensions)
        for (const gamefiles::FoundFile &archive : gamefiles::listFiles(gameDir, "*" + std::string(extension)))
            addArchiveEntries(hpi, archive.nativePath, entries);

    std::vector<CollectedMap> maps;
    std::set<std::string> seen;
    for (const std::string &entry : entries) {
        const std::string stem = mapStemOfEntry(entry);
        if (!stem.empty() && seen.insert(lowerCase(stem)).second)
            maps.push_back({stem + ".tnt", plainCharacters(stem)});
    }
    std::stable_sort(maps.begin(), maps.end(), [](const CollectedMap &a, const CollectedMap &b) {
        return lowerCase(a.name) < lowerCase(b.name);
    });
    return maps;
}
