// The demo installation's start positions as the front-end reads them: its own reader, on the .ota found
// as the console program finds it, gives the cells the generator chose for every map. A position off the map
// would drop all the map's rings, so this is also the check that every one lies on its map. Their share
// labels stand apart at the zooms a player looks at.
#include "DemoSupport.h"
#include "tagen/Installation.h"
#include "tests/common/TempDir.h"

#include "frontend/startpositions/MapFiles.h"
#include "frontend/startpositions/OtaStartPositions.h"
#include "frontend/startpositions/Territories.h"
#include "frontend/ZoomSteps.h"
#include "tests/common/LabelFaults.h"

#include <QtTest>

#include <map>

namespace {

QString describe(const QList<StartPosition> &positions) {
    QStringList parts;
    for (const StartPosition &p : positions)
        parts << QStringLiteral("%1@%2,%3").arg(p.number).arg(p.cell.x()).arg(p.cell.y());
    return parts.join(' ');
}

QString path(const std::filesystem::path &p) { return QString::fromStdString(p.string()); }

}  // namespace

class DemoStartPositionsTest : public QObject {
    Q_OBJECT
private slots:
    void everyMapsStartsReadBackOnTheMap();
    void everyMapsLabelsStandApart();
};

void DemoStartPositionsTest::everyMapsStartsReadBackOnTheMap() {
    TempDir folder;
    const auto game = folder.path() / "game";
    // The demo as scripts/demo makes it: the maps and seed a user sees.
    const prospectra::Installation installation = prospectra::generateInstallation({game, 1, false});
    // Found as the console program finds it: a map revised as a loose file has the loose file's starts,
    // also where the list names its archived copy.
    std::map<std::string, const prospectra::InstalledMap *> found;
    for (const prospectra::InstalledMap &map : installation.maps)
        if (!found.contains(map.plan.name) || map.plan.container == "maps")
            found[map.plan.name] = &map;
    for (const prospectra::InstalledMap &map : installation.maps) {
        const QString name = QString::fromStdString(map.plan.name);
        const QString where = QString::fromStdString(map.plan.container) + ": " + name;
        const std::optional<QByteArray> ota = ReadMapOta({path(game)}, name);
        QVERIFY2(ota.has_value(), qPrintable(where));
        const std::vector<prospectra::FeaturePlacer::Point> &starts = found[map.plan.name]->starts;
        QStringList expected;
        for (size_t s = 0; s < starts.size(); ++s)
            expected << QStringLiteral("%1@%2,%3").arg(s + 1).arg(starts[s].x).arg(starts[s].y);
        QVERIFY2(starts.size() >= 2 && starts.size() <= 10, qPrintable(where));
        QCOMPARE(describe(ParseStartPositions(*ota, QSize(map.width, map.height))), expected.join(' '));
    }
}

// Each demo map's share labels, fitted to the first window's viewport and at actual size: none over another
// label or a ring, every one in full.
void DemoStartPositionsTest::everyMapsLabelsStandApart() {
    TempDir folder;
    const auto game = folder.path() / "game";
    const prospectra::Installation installation = prospectra::generateInstallation({game, 1, false});
    for (const prospectra::InstalledMap &map : installation.maps) {
        const QSize cells(map.width, map.height);
        const QList<StartPosition> starts =
            ParseStartPositions(ReadMapOta({path(game)}, QString::fromStdString(map.plan.name)).value_or(""), cells);
        QList<StartTotal> shares;
        for (const StartPosition &start : starts)
            shares.append({start.number, 1, 10 + 7 * (start.number % 5)});
        const QStringList labels = ShareLabels(starts, shares);
        for (const double zoom : {FitZoom(cells, QSize(509, 509)), 1.0}) {
            const StartRingLayout layout = LayOutStartRings(QFont(), {zoom, QPointF()}, starts, cells, labels);
            const QString where = QString::fromStdString(map.plan.name) + " at " + QString::number(zoom);
            const QStringList faults = StartLabelFaults(layout, labels, QRectF(QPointF(), QSizeF(cells) * zoom), true);
            QVERIFY2(faults.isEmpty(), qPrintable(where + ": " + faults.join("; ")));
        }
    }
}

QTEST_MAIN(DemoStartPositionsTest)
#include "DemoStartPositionsTest.moc"
using namespace prospectra;

