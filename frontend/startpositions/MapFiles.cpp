#include "frontend/startpositions/MapFiles.h"

#include "frontend/WorkFolder.h"

#include "base/ByteReader.h"
#include "base/xGeneral.h"
#include "gamefiles/HPI.h"
#include "mapcollection/MapOta.h"

#include <QFile>

#include <memory>
#include <span>

namespace {

// The .tnt header's width and height, after its first field.
constexpr int32_t kTntSizeEnd = 12;

// The console program's file search over these roots; none when the archive library cannot be bound.
std::unique_ptr<HPI> searchOver(const QStringList &searchRoots) {
    std::unique_ptr<HPI> hpi;
    try {
        hpi = std::make_unique<HPI>();
    } catch (const xGeneral &) {
        return nullptr;
    }
    std::vector<std::string> roots;
    for (const QString &root : searchRoots)
        roots.push_back(QFile::encodeName(root).toStdString());
    hpi->useSearchRoots(std::move(roots));
    hpi->passOverUnreadableArchives();
    return hpi;
}

// The console program is given the map's name with ".tnt", and finds the .ota from that name.
std::string tntName(const QString &mapName) {
    return QFile::encodeName(mapName + QStringLiteral(".tnt")).toStdString();
}

std::optional<QSize> tntCells(HPI &hpi, const std::string &tnt) {
    std::optional<QSize> cells;
    try {
        std::istream *stream = hpi.open("maps", tnt, HPI::Extraction::toMemory);
        if (!stream)
            return std::nullopt;
        uint8_t start[kTntSizeEnd] = {};
        stream->read(reinterpret_cast<char *>(start), kTntSizeEnd);
        const bool whole = stream->gcount() == kTntSizeEnd;
        hpi.close(stream);
        base::ByteReader in{std::span<const uint8_t>(start)};
        int32_t width = 0;
        int32_t height = 0;
        if (whole && in.skip(4) && in.i32le(width) && in.i32le(height) && width > 0 && height > 0)
            cells = QSize(width, height);
    } catch (const xGeneral &) {
        // The size only adds to the facts: a file that cannot be read is as a missing one.
    }
    return cells;
}

std::optional<QByteArray> otaOf(HPI &hpi, const std::string &tnt) {
    const std::optional<std::string> ota = prospectra::readMapOta(hpi, tnt);
    if (!ota)
        return std::nullopt;
    return QByteArray(ota->data(), qsizetype(ota->size()));
}

}  // namespace

QStringList MapSearchRoots(const QString &gameDirectory) {
    return {WorkDirectory(), gameDirectory};
}

std::optional<QByteArray> ReadMapOta(const QStringList &searchRoots, const QString &mapName) {
    const std::unique_ptr<HPI> hpi = searchOver(searchRoots);
    return hpi ? otaOf(*hpi, tntName(mapName)) : std::nullopt;
}

MapFiles ReadMapFiles(const QStringList &searchRoots, const QString &mapName) {
    MapFiles files;
    const std::unique_ptr<HPI> hpi = searchOver(searchRoots);
    if (!hpi)
        return files;
    const std::string tnt = tntName(mapName);
    files.ota = otaOf(*hpi, tnt);
    files.cells = tntCells(*hpi, tnt);
    return files;
}
