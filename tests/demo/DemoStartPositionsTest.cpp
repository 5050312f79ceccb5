// The demo installation's start positions as the front-end reads them: its own reader, on the .ota found
// as the console program finds it, gives the cells the generator chose for every map. A position off the map
// would drop all the map's rings, so this is also the check that every one lies on its map.
#include "DemoSupport.h"
#include "tagen/Installation.h"
#include "tests/common/TempDir.h"

#include "frontend/startpositions/MapFiles.h"
#include "frontend/startpositions/OtaStartPositions.h"

#include <QtTest>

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
};

void DemoStartPositionsTest::everyMapsStartsReadBackOnTheMap() {
    TempDir folder;
    const auto game = folder.path() / "game";
    // The demo as scripts/demo makes it: the maps and seed a user sees.
    const tagen::Installation installation = tagen::generateInstallation({game, 1, false});
    for (const tagen::InstalledMap &map : installation.maps) {
        const QString name = QString::fromStdString(map.plan.name);
        const QString where = QString::fromStdString(map.plan.container) + ": " + name;
        // Found as the console program finds it: the loose revision before any archived copy.
        const std::optional<QByteArray> ota = ReadMapOta({path(game)}, name);
        QVERIFY2(ota.has_value(), qPrintable(where));
        QStringList expected;
        for (size_t s = 0; s < map.starts.size(); ++s)
            expected << QStringLiteral("%1@%2,%3").arg(s + 1).arg(map.starts[s].x).arg(map.starts[s].y);
        QVERIFY2(map.starts.size() >= 2 && map.starts.size() <= 10, qPrintable(where));
        QCOMPARE(describe(ParseStartPositions(*ota, QSize(map.width, map.height))), expected.join(' '));
    }
}

QTEST_GUILESS_MAIN(DemoStartPositionsTest)
#include "DemoStartPositionsTest.moc"
