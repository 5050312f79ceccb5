#include "frontend/startpositions/MapFiles.h"

#include "frontend/WorkFolder.h"

#include "base/ByteReader.h"
#include "gamefiles/GameFiles.h"
#include "mapcollection/MapOta.h"
#include "maps/OtaFile.h"
#include "surveycore/Catalogue.h"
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
// to the facts and rings, so a map that cannot be read gives none. With a class, also every kind's totals
// line counted by it.
void readLand(prospectra::GameFiles &files, const std::string &tnt, const MoveClassCounting *counting,
              MapFiles &into) {
    prospectra::Result<std::unique_ptr<OpenedMap>> opened = OpenedMap::open(files, tnt);
    if (!opened || !*opened)
        return;
    TNTFile &map = (*opened)->map();
    const std::string_view text =
        into.ota ? std::string_view(into.ota->constData(), size_t(into.ota->size())) : std::string_view();
    const std::vector<MapStart> starts = readStartPositions(text, map.width(), map.height());
    std::vector<uint8_t> blocked;
    if (counting) {
        prospectra::Result<std::vector<uint8_t>> cells = blockedCellsOf(map, counting->blocking());
        if (!cells)
            return;
        blocked = std::move(*cells);
    }
    prospectra::Result<MapLand> land =
        surveyLand(map, starts, readMapFacts(text), counting ? &counting->moveClass() : nullptr, blocked);
    if (!land)
        return;
    into.land = std::move(*land);
    if (!counting)
        return;
    QByteArray lines;
    for (size_t kind = 0; kind < kSurveyKindCount; ++kind) {
        const prospectra::Result<CellTotals> totals =
            countMatchingCells(map, counting->database(kind), starts, &*into.land);
        if (!totals)
            return;
        lines += QByteArray::fromStdString(
            totalsLine(tnt, counting->filter(kind), counting->database(kind).size(), *totals));
    }
    into.classTotals = lines;
}

}  // namespace

QStringList MapSearchRoots(const QString &gameDirectory) {
    return {WorkDirectory(), gameDirectory};
}

std::optional<QByteArray> ReadMapOta(const QStringList &searchRoots, const QString &mapName) {
    std::optional<prospectra::GameFiles> search = searchOver(searchRoots);
    return search ? otaOf(*search, tntName(mapName)) : std::nullopt;
}

std::vector<prospectra::MoveClass> ReadMoveClasses(const QStringList &searchRoots) {
    std::optional<prospectra::GameFiles> search = searchOver(searchRoots);
    if (!search)
        return {};
    prospectra::Result<std::vector<MoveClass>> classes = loadMoveClasses(*search);
    return classes ? std::move(*classes) : std::vector<MoveClass>{};
}

std::shared_ptr<const MoveClassCounting> MoveClassCounting::Load(const QStringList &searchRoots,
                                                                 const QString &className) {
    std::optional<prospectra::GameFiles> search = searchOver(searchRoots);
    if (!search)
        return nullptr;
    const prospectra::Result<std::vector<MoveClass>> classes = loadMoveClasses(*search);
    const MoveClass *found = classes ? findMoveClass(*classes, className.toStdString()) : nullptr;
    if (!found)
        return nullptr;
    auto counting = std::make_shared<MoveClassCounting>();
    counting->m_moveClass = *found;
    std::vector<CatalogueSelection> selections = counting->m_blocking.selections();
    for (size_t kind = 0; kind < kSurveyKindCount; ++kind) {
        const SurveyKindRow &row = kSurveyKinds[kind];
        counting->m_filters[kind] = FeatureFilter{std::string(row.key), std::string(row.value), std::string(row.report)};
        selections.push_back({counting->m_filters[kind], counting->m_databases[kind]});
    }
    // As the batch walks them: a damaged archive costs only what it holds.
    CatalogueReport passedOver;
    if (!loadFeatureCatalogue(*search, selections, passedOver))
        return nullptr;
    return counting;
}

MapFiles ReadMapFiles(const QStringList &searchRoots, const QString &mapName, const MoveClassCounting *counting) {
    MapFiles files;
    std::optional<prospectra::GameFiles> search = searchOver(searchRoots);
    if (!search)
        return files;
    const std::string tnt = tntName(mapName);
    files.ota = otaOf(*search, tnt);
    files.cells = tntCells(*search, tnt);
    readLand(*search, tnt, counting, files);
    return files;
}
