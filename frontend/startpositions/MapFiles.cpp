#include "frontend/startpositions/MapFiles.h"

#include "frontend/WorkFolder.h"

#include "base/ByteReader.h"
#include "gamefiles/GameFiles.h"
#include "mapcollection/MapOta.h"
#include "maps/OtaFile.h"
#include "surveycore/Survey.h"

#include <QFile>

#include <optional>
#include <span>

using namespace prospectra;

namespace {

// The .tnt header's width and height, after its first field.
constexpr int32_t kTntSizeEnd = 12;

// The console program's file search over these roots; none when the archive library cannot be bound.
std::optional<prospectra::GameFiles> searchOver(const QStringList &searchRoots) {
    prospectra::Result<prospectra::GameFiles> files = prospectra::GameFiles::bind();
    if (!files)
        return std::nullopt;
    std::vector<std::string> roots;
    for (const QString &root : searchRoots)
        roots.push_back(QFile::encodeName(root).toStdString());
    files->useSearchRoots(std::move(roots));
    files->passOverUnreadableArchives();
    return std::move(files).value();
}

// The console program is given the map's name with ".tnt", and finds the .ota from that name.
std::string tntName(const QString &mapName) {
    return QFile::encodeName(mapName + QStringLiteral(".tnt")).toStdString();
}

std::optional<QSize> tntCells(prospectra::GameFiles &files, const std::string &tnt) {
    // The size only adds to the facts: a file that cannot be read is as a missing one.
    const prospectra::Result<prospectra::GameFiles::File> found = files.open("maps", tnt);
    if (!found || !*found)
        return std::nullopt;
    uint8_t start[kTntSizeEnd] = {};
    (*found)->read(reinterpret_cast<char *>(start), kTntSizeEnd);
    const bool whole = (*found)->gcount() == kTntSizeEnd;
    prospectra::ByteReader in{std::span<const uint8_t>(start)};
    int32_t width = 0;
    int32_t height = 0;
    if (whole && in.skip(4) && in.i32le(width) && in.i32le(height) && width > 0 && height > 0)
        return QSize(width, height);
    return std::nullopt;
}

std::optional<QByteArray> otaOf(prospectra::GameFiles &files, const std::string &tnt) {
    const std::optional<std::string> ota = prospectra::readMapOta(files, tnt);
    if (!ota)
        return std::nullopt;
    return QByteArray(ota->data(), qsizetype(ota->size()));
}

// The ground, starts and facts as the console program reads them for its totals; the land is an addition
// to the facts and rings, so a map that cannot be read gives none.
std::optional<MapLand> landOf(prospectra::GameFiles &files, const std::string &tnt, const std::optional<QByteArray> &ota) {
    prospectra::Result<std::unique_ptr<OpenedMap>> opened = OpenedMap::open(files, tnt);
    if (!opened || !*opened)
        return std::nullopt;
    TNTFile &map = (*opened)->map();
    const std::string_view text = ota ? std::string_view(ota->constData(), size_t(ota->size())) : std::string_view();
    prospectra::Result<MapLand> land =
        surveyLand(map, readStartPositions(text, map.width(), map.height()), readMapFacts(text));
    if (!land)
        return std::nullopt;
    return std::move(*land);
}

}  // namespace

QStringList MapSearchRoots(const QString &gameDirectory) {
    return {WorkDirectory(), gameDirectory};
}

std::optional<QByteArray> ReadMapOta(const QStringList &searchRoots, const QString &mapName) {
    std::optional<prospectra::GameFiles> search = searchOver(searchRoots);
    return search ? otaOf(*search, tntName(mapName)) : std::nullopt;
}

MapFiles ReadMapFiles(const QStringList &searchRoots, const QString &mapName) {
    MapFiles files;
    std::optional<prospectra::GameFiles> search = searchOver(searchRoots);
    if (!search)
        return files;
    const std::string tnt = tntName(mapName);
    files.ota = otaOf(*search, tnt);
    files.cells = tntCells(*search, tnt);
    files.land = landOf(*search, tnt, files.ota);
    return files;
}
