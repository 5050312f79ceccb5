// Every map of the demo installation as the front-end's code and the batch see it: the same maps, the same
// .ota and the same shares. Frost Bite is the case that matters: a loose revision in "maps" beside an older
// copy in mappack1.ufo, where the picture's totals once counted with one file and the rings with the other.
#include "tagen/Installation.h"
#include "tests/common/TempDir.h"

#include "frontend/MapNames.h"
#include "frontend/scan/ArchiveScan.h"
#include "frontend/startpositions/MapFiles.h"
#include "frontend/startpositions/OtaStartPositions.h"
#include "frontend/startpositions/Territories.h"

#include "mapcollection/ArchiveOrder.h"
#include "mapcollection/MapCollection.h"
#include "mapcollection/MapOta.h"
#include "maps/OtaFile.h"
#include "surveycore/Catalogue.h"
#include "surveycore/Survey.h"
#include "surveycore/Totals.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

using namespace prospectra;

namespace {

QString path(const std::filesystem::path &p) { return QString::fromStdString(p.string()); }

QString describe(const std::vector<StartShare> &shares) {
    QStringList parts;
    for (const StartShare &s : shares)
        parts << QStringLiteral("%1@%2,%3:%4/%5").arg(s.start.number).arg(s.start.x).arg(s.start.y).arg(s.cells).arg(s.total);
    return parts.join(' ');
}

QString describe(const QList<StartPosition> &rings) {
    QStringList parts;
    for (const StartPosition &p : rings)
        parts << QStringLiteral("%1@%2,%3").arg(p.number).arg(p.cell.x()).arg(p.cell.y());
    return parts.join(' ');
}

QString describeStarts(const std::vector<StartShare> &shares) {
    QStringList parts;
    for (const StartShare &s : shares)
        parts << QStringLiteral("%1@%2,%3").arg(s.start.number).arg(s.start.x).arg(s.start.y);
    return parts.join(' ');
}

// The front-end's map list: its archives, each opened and its "Maps" entries listed.
std::set<std::string> frontEndList(const QString &game) {
    std::set<std::string> names;
    ArchiveScan::Open(
        ArchiveScan::Collect(game),
        [&](const prospectra::Archive &archive) {
            for (const QString &name : ArchiveMapNames(archive))
                names.insert(QFile::encodeName(name).toStdString());
        },
        [](const QString &) {});
    return names;
}

}  // namespace

class DemoCollectionTest : public QObject {
    Q_OBJECT
private slots:
    void frontEndAndBatchAgreeOnEveryMap();
};

void DemoCollectionTest::frontEndAndBatchAgreeOnEveryMap() {
    TempDir folder;
    const auto game = folder.path() / "game";
    const auto work = folder.path() / "work";
    std::filesystem::create_directories(work);
    const prospectra::Installation installation = prospectra::generateInstallation({game, 1, false});

    // The batch: the game directory its only root, a damaged archive passed over.
    prospectra::Result<prospectra::GameFiles> boundBatch = prospectra::GameFiles::bind();
    prospectra::Result<prospectra::GameFiles> boundConsole = prospectra::GameFiles::bind();
    QVERIFY(boundBatch && boundConsole);
    prospectra::GameFiles &batch = *boundBatch;
    batch.useGameDirectory(game.string(), false);
    batch.passOverUnreadableArchives();
    const prospectra::MapCollection collection = prospectra::collectMaps(batch);
    // The console program as the front-end runs it: its work folder, then the game folder.
    prospectra::GameFiles &console = *boundConsole;
    console.useSearchRoots({work.string(), game.string()});
    FeatureFilter filter{"indestructible", "1", "metal"};
    FeatureDatabase database;
    QVERIFY(loadFeatureCatalogue(console, filter, database));

    std::map<std::string, const prospectra::CollectedMap *> batchMaps;
    for (const prospectra::CollectedMap &map : collection.maps)
        batchMaps[map.name] = &map;
    const std::set<std::string> listed = frontEndList(path(game));

    // Maps: every map the list shows is one of the batch's; the batch has besides only maps that lie loose or
    // in archives of other kinds (.ccx, .gpf), which the list, by its design, does not show.
    std::set<std::string> planned;
    for (const prospectra::InstalledMap &map : installation.maps)
        planned.insert(map.plan.name);
    QCOMPARE(batchMaps.size(), planned.size());
    for (const std::string &name : listed)
        QVERIFY2(batchMaps.contains(name + ".tnt"), name.c_str());
    for (const auto &[name, map] : batchMaps)
        if (!listed.contains(name.substr(0, name.size() - 4))) {
            bool listKind = false;
            for (const std::string_view kind : prospectra::kMapListArchiveKinds)
                listKind = listKind || prospectra::isArchiveOfKind(map->source, kind);
            QVERIFY2(map->source.starts_with("maps/") || !listKind, name.c_str());
        }
    QVERIFY(listed.contains("Frost Bite"));

    for (const auto &[name, map] : batchMaps) {
        const QString where = QString::fromStdString(name);
        const QString stem = where.chopped(4);
        // The .ota: the front-end's, the console's and the batch's are one text, and the batch's record of
        // it names the file it came from.
        const std::optional<QByteArray> frontEndOta = ReadMapOta({path(work), path(game)}, stem);
        const std::optional<std::string> batchOta = prospectra::readMapOta(batch, name);
        QVERIFY2(frontEndOta && batchOta, qPrintable(where));
        QCOMPARE(frontEndOta->toStdString(), *batchOta);
        QCOMPARE(prospectra::readMapOta(console, name).value_or(""), *batchOta);
        QVERIFY2(!map->otaPath.empty(), qPrintable(where));
        if (map->otaPath.ends_with(".ota"))
            QCOMPARE(QFile(QString::fromStdString(map->otaPath)).open(QIODevice::ReadOnly), true);

        // The shares: the console's totals line counts with its starts, the batch with its own, and the
        // front-end rings what its .ota gives; all three are the same starts, the two counts the same.
        prospectra::Result<std::unique_ptr<OpenedMap>> opened = OpenedMap::open(batch, name);
        QVERIFY2(opened, qPrintable(where + ": " + QString::fromStdString(opened ? "" : opened.error().text())));
        QVERIFY2(*opened, qPrintable(where));
        TNTFile &tnt = (*opened)->map();
        const std::vector<MapStart> consoleStarts = readMapStarts(console, name, tnt.width(), tnt.height());
        const std::vector<MapStart> batchStarts = readStartPositions(*batchOta, tnt.width(), tnt.height());
        const prospectra::Result<CellTotals> countedByConsole = countMatchingCells(tnt, database, consoleStarts);
        const prospectra::Result<CellTotals> countedByBatch = countMatchingCells(tnt, database, batchStarts);
        QVERIFY2(countedByConsole && countedByBatch, qPrintable(where));
        const CellTotals &consoleTotals = *countedByConsole;
        const CellTotals &batchTotals = *countedByBatch;
        QCOMPARE(describe(consoleTotals.shares), describe(batchTotals.shares));
        const QList<StartPosition> rings = ParseStartPositions(*frontEndOta, QSize(tnt.width(), tnt.height()));
        QVERIFY2(rings.size() >= 2, qPrintable(where));
        QCOMPARE(describe(rings), describeStarts(batchTotals.shares));
        int64_t sum = 0;
        for (const StartShare &share : batchTotals.shares)
            sum += share.total;
        QCOMPARE(sum, batchTotals.total);
    }

    // Where each map's .ota comes from, by the generator's plan: the loose copy when there is one (Frost Bite's
    // revision, Proving Ground), else the one archive that holds the map.
    std::map<std::string, std::vector<std::string>> containers;
    for (const prospectra::InstalledMap &map : installation.maps)
        containers[map.plan.name + ".tnt"].push_back(map.plan.container);
    for (const auto &[name, held] : containers) {
        const bool loose = std::find(held.begin(), held.end(), "maps") != held.end();
        if (!loose && held.size() > 1)
            continue;
        const std::filesystem::path expected =
            loose ? game / "maps" / (name.substr(0, name.size() - 4) + ".ota") : game / held.front();
        QCOMPARE(QString::fromStdString(batchMaps.at(name)->otaPath), path(expected));
    }

    // Frost Bite's revision is the loose file, for the batch's record as for every reader.
    const prospectra::CollectedMap &frost = *batchMaps.at("Frost Bite.tnt");
    QCOMPARE(QString::fromStdString(frost.otaPath), path(game / "maps" / "Frost Bite.ota"));
    const prospectra::InstalledMap *loose = nullptr;
    for (const prospectra::InstalledMap &map : installation.maps)
        if (map.plan.name == "Frost Bite" && map.plan.container == "maps")
            loose = &map;
    QVERIFY(loose);
    const std::vector<MapStart> starts =
        readStartPositions(prospectra::readMapOta(batch, "Frost Bite.tnt").value_or(""), loose->width, loose->height);
    QCOMPARE(starts.size(), loose->starts.size());
    for (size_t s = 0; s < starts.size(); ++s)
        QCOMPARE(QPoint(starts[s].x, starts[s].y), QPoint(loose->starts[s].x, loose->starts[s].y));
}

QTEST_MAIN(DemoCollectionTest)
#include "DemoCollectionTest.moc"
using namespace prospectra;

