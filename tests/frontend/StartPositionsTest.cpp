// Start positions: the map's .ota and .tnt found as the console program finds them, the .ota's [Schema 0]
// specials scanned with the project's own definition-file scanner, and the rings drawn on a copy of a picture.
#include "tests/common/QtGameFiles.h"
#include "tests/common/LabelFaults.h"
#include "frontend/startpositions/MapFiles.h"
#include "frontend/startpositions/StartPositions.h"
#include "frontend/startpositions/StartRingLayout.h"
#include "frontend/ZoomSteps.h"
#include "tests/common/RealData.h"
#include "frontend/startpositions/Territories.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <set>
#include <tuple>

namespace {

// An .ota as the game's map editor writes it: CR LF, tabs, the header around two schemas.
QByteArray ota(const QByteArray &schema0Specials, const QByteArray &before = {}) {
    return "[GlobalHeader]\r\n{\r\n\tmissionname=Lava Run;\r\n\tplanet=Lava;\r\n\tnumplayers=2, 4;\r\n" + before +
           "\t[Schema 0]\r\n\t{\r\n\t\tType=Network 1;\r\n\t\tSurfaceMetal=3;\r\n\t\t[specials]\r\n\t\t{\r\n" +
           schema0Specials +
           "\t\t}\r\n\t}\r\n\t[Schema 1]\r\n\t{\r\n\t\t[specials]\r\n\t\t{\r\n\t\t\t[special0]\r\n\t\t\t{\r\n"
           "\t\t\t\tspecialwhat=StartPos3;\r\n\t\t\t\tXPos=16;\r\n\t\t\t\tZPos=16;\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";
}

QByteArray special(int n, const QByteArray &what, const QByteArray &x, const QByteArray &z) {
    return "\t\t\t[special" + QByteArray::number(n) + "]\r\n\t\t\t{\r\n\t\t\t\tspecialwhat=" + what +
           ";\r\n\t\t\t\tXPos=" + x + ";\r\n\t\t\t\tZPos=" + z + ";\r\n\t\t\t}\r\n";
}

QString describe(const QList<StartPosition> &positions) {
    QStringList parts;
    for (const StartPosition &p : positions)
        parts << QStringLiteral("%1@%2,%3").arg(p.number).arg(p.cell.x()).arg(p.cell.y());
    return parts.join(' ');
}

// Where each file goes: a path under the test's folder ("work" runs the console program, "game" is the
// game folder), and for an archive the inner paths with their bytes.
struct Placed {
    QString path;
    QList<QPair<QByteArray, QByteArray>> inner;  // empty: a loose file holding `bytes`
    QByteArray bytes;
};

// One cell edge: vertical ones at x between rows y and y + 1, horizontal ones at y between columns x and
// x + 1.
using Edge = std::tuple<bool, int, int>;

// The borders the test counts on its own: every cell given to its nearest start in number order, the
// first of equally near ones, and every edge between cells of different owners.
std::set<Edge> plainBorders(const QList<StartPosition> &starts, const QSize &cells) {
    std::set<Edge> edges;
    if (starts.isEmpty())
        return edges;
    QList<int> owner;
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x) {
            int best = 0;
            for (int i = 1; i < starts.size(); ++i) {
                const QPoint a = starts[i].cell - QPoint(x, y), b = starts[best].cell - QPoint(x, y);
                if (a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y())
                    best = i;
            }
            owner.append(best);
        }
    const auto at = [&](int x, int y) { return owner[y * cells.width() + x]; };
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x) {
            if (x > 0 && at(x - 1, y) != at(x, y))
                edges.insert({true, x, y});
            if (y > 0 && at(x, y - 1) != at(x, y))
                edges.insert({false, x, y});
        }
    return edges;
}

// The unit edges the lines run along; a line that is no run of cell edges gives an impossible edge.
std::set<Edge> edgesOf(const QList<QLine> &lines) {
    std::set<Edge> edges;
    for (const QLine &line : lines) {
        if (line.x1() == line.x2() && line.y1() < line.y2())
            for (int y = line.y1(); y < line.y2(); ++y)
                edges.insert({true, line.x1(), y});
        else if (line.y1() == line.y2() && line.x1() < line.x2())
            for (int x = line.x1(); x < line.x2(); ++x)
                edges.insert({false, x, line.y1()});
        else
            edges.insert({false, -1, -1});
    }
    return edges;
}

}  // namespace

Q_DECLARE_METATYPE(QList<StartPosition>)
Q_DECLARE_METATYPE(QList<StartTotal>)
Q_DECLARE_METATYPE(QList<Placed>)

class StartPositionsTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void mapFilesFoundAsTheConsoleFindsThem_data();
    void mapFilesFoundAsTheConsoleFindsThem();
    void ringsOnACopyAtTheCells();
    void territoryBorders_data();
    void territoryBorders();
    void shareLabels_data();
    void shareLabels();
    void shareLabelsStayOnThePicture_data();
    void shareLabelsStayOnThePicture();
    void labelsCoverNoLabelNorRing_data();
    void labelsCoverNoLabelNorRing();
};

void StartPositionsTest::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("positions");
    const QByteArray twoStarts = special(0, "StartPos1", "1000", "520") + special(1, "StartPos2", "3000", "2047") +
                                 special(2, "metal", "40", "40");
    QTest::newRow("two starts of schema 0; others and other schemas passed over")
        << ota(twoStarts) << "1@62,32 2@187,127";
    QTest::newRow("in number order, up to StartPos10")
        << ota(special(0, "StartPos10", "0", "0") + special(1, "StartPos4", "16", "32") +
               special(2, "StartPos11", "16", "16") + special(3, "StartPos0", "16", "16") +
               special(4, "StartPos01", "16", "16"))
        << "4@1,2 10@0,0";
    QTest::newRow("any case, forgotten semicolons")
        << QByteArray("[globalheader]\n{\n[schema 0]\n{\n[SPECIALS]\n{\n[a]\n{\nSpecialWhat=startpos2\nxpos=32\nzpos=48\n}\n}\n}\n}\n")
        << "2@2,3";
    QTest::newRow("the first of a number counts")
        << ota(special(0, "StartPos1", "16", "16") + special(1, "StartPos1", "160", "160")) << "1@1,1";
    QTest::newRow("last pixel of the map") << ota(special(0, "StartPos1", "4095", "2047")) << "1@255,127";
    QTest::newRow("one position off the map: none") << ota(twoStarts + special(3, "StartPos3", "4096", "16")) << "";
    QTest::newRow("below the map: none") << ota(special(0, "StartPos1", "16", "2048")) << "";
    QTest::newRow("negative: none") << ota(special(0, "StartPos1", "-16", "16")) << "";
    QTest::newRow("no number: none") << ota(special(0, "StartPos1", "east", "16")) << "";
    QTest::newRow("no schema 0") << QByteArray("[GlobalHeader]\n{\n[Schema 1]\n{\n[specials]\n{\n}\n}\n}\n") << "";
    QTest::newRow("schema 0 without specials") << QByteArray("[GlobalHeader]\n{\n[Schema 0]\n{\n}\n}\n") << "";
    QTest::newRow("cut short") << ota(twoStarts).left(300) << "";
    QTest::newRow("a closing brace too many") << ota(twoStarts) + "}\n" << "";
    QTest::newRow("field without value end") << ota(twoStarts, "\ta=b }\n") << "";
    QTest::newRow("not text at all") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << "";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("nested without end") << QByteArray("[a]{").repeated(5000) << "";
    QTest::newRow("a comment line as long as the scanner's buffer")
        << ota(twoStarts, "//" + QByteArray(16381, 'c') + "\n") << "";
    QTest::newRow("a word longer than the scanner's buffer") << ota(twoStarts, "\tx=" + QByteArray(40000, 'w') + ";\n")
                                                            << "";
}

void StartPositionsTest::parse() {
    QFETCH(QByteArray, text);
    QFETCH(QString, positions);
    QCOMPARE(describe(ParseStartPositions(text, QSize(256, 128))), positions);
}

void StartPositionsTest::mapFilesFoundAsTheConsoleFindsThem_data() {
    QTest::addColumn<QList<Placed>>("files");
    QTest::addColumn<QByteArray>("ota");  // the bytes found, empty for none
    QTest::addColumn<QSize>("cells");     // invalid for none
    const QByteArray tnt = TntHeaderStart(64, 32);
    const auto archive = [](const QString &path, QList<QPair<QByteArray, QByteArray>> inner) {
        return Placed{path, std::move(inner), {}};
    };
    const auto loose = [](const QString &path, const QByteArray &bytes) { return Placed{path, {}, bytes}; };
    QTest::newRow("a loose revision before the archive's copy")
        << QList<Placed>{archive("game/mappack1.ufo", {{"maps\\Frost Bite.tnt", tnt}, {"maps\\Frost Bite.ota", "old"}}),
                         loose("game/maps/Frost Bite.ota", "revised")}
        << QByteArray("revised") << QSize(64, 32);
    QTest::newRow("the game folder's own file before the one under maps")
        << QList<Placed>{loose("game/maps/Frost Bite.ota", "under maps"), loose("game/Frost Bite.ota", "beside")}
        << QByteArray("beside") << QSize();
    QTest::newRow("the work folder before the game folder")
        << QList<Placed>{loose("game/Frost Bite.ota", "game"), loose("work/maps/Frost Bite.ota", "work")}
        << QByteArray("work") << QSize();
    QTest::newRow("archives by extension: .gp3, .gpf, .ccx, .ufo, then .hpi")
        << QList<Placed>{archive("game/a.hpi", {{"maps\\Frost Bite.ota", "hpi"}}),
                         archive("game/b.ufo", {{"maps\\Frost Bite.tnt", tnt}, {"maps\\Frost Bite.ota", "ufo"}}),
                         archive("game/c.ccx", {{"maps\\Frost Bite.ota", "ccx"}})}
        << QByteArray("ccx") << QSize(64, 32);
    QTest::newRow("the .ota of any archive, not only the map's")
        << QList<Placed>{archive("game/a.ufo", {{"maps\\Frost Bite.tnt", tnt}}),
                         archive("game/b.hpi", {{"maps\\Frost Bite.ota", "later archive"}})}
        << QByteArray("later archive") << QSize(64, 32);
    QTest::newRow("a loose map's size before the archive's")
        << QList<Placed>{archive("game/a.gp3", {{"maps\\Frost Bite.tnt", tnt}}),
                         loose("game/maps/Frost Bite.tnt", TntHeaderStart(128, 96))}
        << QByteArray() << QSize(128, 96);
    QTest::newRow("names in any case")
        << QList<Placed>{archive("game/A.HPI", {{"MAPS\\frost bite.TNT", tnt}, {"Maps\\FROST BITE.ota", "archived"}})}
        << QByteArray("archived") << QSize(64, 32);
    QTest::newRow("an archive that cannot be opened is passed over")
        << QList<Placed>{loose("game/broken.gp3", "HAPI"),
                         archive("game/b.hpi", {{"maps\\Frost Bite.tnt", tnt}, {"maps\\Frost Bite.ota", "readable"}})}
        << QByteArray("readable") << QSize(64, 32);
    QTest::newRow("a header cut short gives no size")
        << QList<Placed>{loose("game/maps/Frost Bite.tnt", tnt.left(11))} << QByteArray() << QSize();
    QTest::newRow("nothing anywhere") << QList<Placed>{loose("game/maps/Other.ota", "other")} << QByteArray() << QSize();
}

// The .ota and the size come from where the console program takes them when the front-end runs it, so
// that the rings and facts belong to the file the picture's totals were counted with.
void StartPositionsTest::mapFilesFoundAsTheConsoleFindsThem() {
    QFETCH(QList<Placed>, files);
    QFETCH(QByteArray, ota);
    QFETCH(QSize, cells);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("work") && QDir(dir.path()).mkpath("game/maps"));
    for (const Placed &file : files) {
        const QString path = dir.filePath(file.path);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(file.inner.isEmpty() ? WriteBytes(path, file.bytes) : WriteArchiveFiles(path, file.inner));
    }
    const QStringList roots{dir.filePath("work"), dir.filePath("game")};
    const MapFiles found = ReadMapFiles(roots, "Frost Bite");
    QCOMPARE(found.ota.value_or(QByteArray()), ota);
    QCOMPARE(found.ota.has_value(), !ota.isEmpty());
    QCOMPARE(found.cells.value_or(QSize()), cells);
    QCOMPARE(ReadMapOta(roots, "Frost Bite"), found.ota);
}

void StartPositionsTest::ringsOnACopyAtTheCells() {
    QImage picture(96, 64, QImage::Format_BGR888);
    picture.fill(QColor(100, 100, 100));
    const QImage before = picture.copy();
    const QList<StartPosition> positions{{1, QPoint(20, 16)}, {2, QPoint(70, 44)}};

    const QImage marked = DrawStartRings(picture, positions);
    QCOMPARE(picture, before);
    QCOMPARE(marked.size(), picture.size());
    const int radius = 5;  // the smallest ring, for a picture this size
    for (const StartPosition &p : positions) {
        const QPoint c = p.cell;
        for (const QPoint &onRing : {c + QPoint(radius, 0), c - QPoint(radius, 0), c + QPoint(0, radius),
                                     c - QPoint(0, radius)})
            QVERIFY2(qGray(marked.pixel(onRing)) > 180, qPrintable(QStringLiteral("%1,%2").arg(onRing.x()).arg(onRing.y())));
        int changedInside = 0;  // the number
        for (int y = c.y() - 2; y <= c.y() + 2; ++y)
            for (int x = c.x() - 2; x <= c.x() + 2; ++x)
                changedInside += marked.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        QVERIFY(changedInside > 0);
    }
    // Far from both rings the picture is as it was.
    for (const QPoint &away : {QPoint(0, 0), QPoint(95, 0), QPoint(0, 63), QPoint(45, 30), QPoint(95, 63)})
        QCOMPARE(marked.pixel(away), before.pixel(away));
    QCOMPARE(DrawStartRings(picture, {}), before);
}

void StartPositionsTest::territoryBorders_data() {
    QTest::addColumn<QList<StartPosition>>("starts");
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<int>("edges"); // how many the plain count finds, -1 for some: no case passes empty by mistake
    // Starts 1 and 2 four columns apart: column 2 is as near to both and goes to 1.
    QTest::newRow("tie to the lower number") << QList<StartPosition>{{1, {0, 2}}, {2, {4, 2}}} << QSize(7, 5) << 5;
    QTest::newRow("diagonal") << QList<StartPosition>{{1, {0, 0}}, {2, {6, 4}}} << QSize(7, 5) << -1;
    QTest::newRow("three, one inside")
        << QList<StartPosition>{{1, {1, 1}}, {2, {5, 1}}, {3, {3, 4}}} << QSize(7, 6) << -1;
    QTest::newRow("ten starts on a wide map")
        << QList<StartPosition>{{1, {0, 0}},  {2, {9, 0}},  {3, {19, 0}}, {4, {0, 9}},  {5, {19, 9}},
                                {6, {5, 5}},  {7, {14, 5}}, {8, {9, 9}},  {9, {2, 7}},  {10, {17, 2}}}
        << QSize(20, 10) << -1;
    QTest::newRow("one start: no lines") << QList<StartPosition>{{1, {3, 3}}} << QSize(7, 5) << 0;
    QTest::newRow("no starts: no lines") << QList<StartPosition>{} << QSize(7, 5) << 0;
    QTest::newRow("two starts on one cell") << QList<StartPosition>{{1, {3, 3}}, {2, {3, 3}}} << QSize(7, 5) << 0;
}

void StartPositionsTest::territoryBorders() {
    QFETCH(QList<StartPosition>, starts);
    QFETCH(QSize, cells);
    QFETCH(int, edges);
    const std::set<Edge> plain = plainBorders(starts, cells);
    if (edges < 0)
        QVERIFY(!plain.empty());
    else
        QCOMPARE(int(plain.size()), edges);
    const QList<QLine> lines = TerritoryBorders(starts, cells);
    QCOMPARE(edgesOf(lines), plain);
    // Runs along one line come as one segment: no two lines of the same direction meet end to end.
    for (const QLine &a : lines)
        for (const QLine &b : lines)
            QVERIFY(!(a.p2() == b.p1() && (a.x1() == a.x2()) == (b.x1() == b.x2()) &&
                      (a.x1() == a.x2() ? a.x1() == b.x1() : a.y1() == b.y1())));
}

void StartPositionsTest::shareLabels_data() {
    QTest::addColumn<QList<StartTotal>>("shares");
    QTest::addColumn<QStringList>("labels");
    const QStringList numbers{"1", "2", "3"};
    QTest::newRow("each start's part of the starts' sum")
        << QList<StartTotal>{{1, 3, 30}, {2, 5, 50}, {3, 2, 20}} << QStringList{"1 · 30 %", "2 · 50 %", "3 · 20 %"};
    QTest::newRow("a half rounds up, so the sum may pass 100")
        << QList<StartTotal>{{1, 1, 1}, {2, 1, 1}, {3, 6, 6}} << QStringList{"1 · 13 %", "2 · 13 %", "3 · 75 %"};
    QTest::newRow("a start with nothing") << QList<StartTotal>{{1, 0, 0}, {2, 4, 40}, {3, 0, 0}}
                                          << QStringList{"1 · 0 %", "2 · 100 %", "3 · 0 %"};
    QTest::newRow("nothing at all: the numbers") << QList<StartTotal>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}} << numbers;
    QTest::newRow("a line from before shares: the numbers") << QList<StartTotal>{} << numbers;
    QTest::newRow("a start the line does not name")
        << QList<StartTotal>{{1, 1, 10}, {3, 3, 30}} << QStringList{"1 · 25 %", "2", "3 · 75 %"};
}

void StartPositionsTest::shareLabels() {
    QFETCH(QList<StartTotal>, shares);
    QFETCH(QStringList, labels);
    const QList<StartPosition> starts{{1, {0, 0}}, {2, {5, 5}}, {3, {9, 0}}};
    QCOMPARE(ShareLabels(starts, shares), labels);
}

void StartPositionsTest::shareLabelsStayOnThePicture_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("plateOnTheLeft");
    QTest::newRow("near the right edge") << 60 << 1 << true;
    QTest::newRow("near the right edge, zoomed in") << 62 << 4 << true;
    QTest::newRow("room on the right") << 8 << 1 << false;
    QTest::newRow("room on the right, zoomed in") << 40 << 4 << false;
}

// A label beside its ring goes to the side where it fits within the picture, so that no part of it is
// cut off at the picture's edge.
void StartPositionsTest::shareLabelsStayOnThePicture() {
    QFETCH(int, x);
    QFETCH(int, zoom);
    QFETCH(bool, plateOnTheLeft);
    const QSize cells(64, 64);
    QImage shown(cells * zoom, QImage::Format_RGB32);
    const QRgb ground = qRgb(200, 200, 200);
    shown.fill(ground);
    const CellMapping mapping{double(zoom), QPointF(0, 0)};
    {
        QPainter painter(&shown);
        PaintStartRings(painter, mapping, {{1, QPoint(x, 32)}}, cells, {QStringLiteral("1 \u00b7 48 %")});
    }
    const QPointF centre = mapping.cellCentre(QPoint(x, 32));
    const int row = int(centre.y());
    const int radius = 5;
    // The plate's pixels on the ring's row, left and right of the ring and its edge.
    int left = 0, right = 0;
    for (int px = 0; px < shown.width(); ++px)
        if (shown.pixel(px, row) != ground) {
            if (px < centre.x() - radius - 3)
                ++left;
            else if (px > centre.x() + radius + 3)
                ++right;
        }
    QCOMPARE(left > 0, plateOnTheLeft);
    QCOMPARE(right > 0, !plateOnTheLeft);
    // A whole plate: its far end lies inside the picture, with ground beyond it.
    QCOMPARE(shown.pixel(plateOnTheLeft ? 0 : shown.width() - 1, row), ground);
}

// A community map's start positions, from its .ota beside the repository; none without that data.
QList<StartPosition> realStarts(const char *map, const QSize &cells) {
    QFile file(QStringLiteral(PROSPECTRA_REALDATA_DIR "/maps/") + QLatin1String(map) + QStringLiteral(".ota"));
    return file.open(QIODevice::ReadOnly) ? ParseStartPositions(file.readAll(), cells) : QList<StartPosition>{};
}

void StartPositionsTest::labelsCoverNoLabelNorRing_data() {
    QTest::addColumn<QList<StartPosition>>("starts");
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("room");  // whether the picture has room for every label in full
    // Ten starts 8 cells apart in the middle of a small map: up to 1x the rings overlap, and the starts amid
    // the others may have to show their numbers alone; from 1.5x on every label has room in full.
    QList<StartPosition> cluster;
    for (int n = 1; n <= 10; ++n)
        cluster.append({n, QPoint(112 + 8 * ((n - 1) % 4), 116 + 8 * ((n - 1) / 4))});
    const QSize small(256, 256);
    for (const double zoom : ZoomSteps)
        QTest::addRow("ten close together at %g", zoom) << cluster << small << zoom << (zoom >= 1.5);
    QTest::addRow("ten close together, fitted") << cluster << small << FitZoom(small, QSize(509, 509)) << true;
    // The community's ten-start maps, their sizes from their .ota ("size=32 x 23": 512 pixels, 32 cells, a
    // unit) or, where it gives none, the smallest such around the starts with even margins.
    for (const auto &[map, cells] : {std::pair{"Acid Pools", QSize(1024, 736)}, std::pair{"Burnt Island", QSize(704, 736)}}) {
        const QList<StartPosition> starts = realStarts(map, cells);
        if (starts.isEmpty())
            continue;
        QTest::addRow("%s fitted", map) << starts << cells << FitZoom(cells, QSize(509, 509)) << true;
        for (const double zoom : {SmallestZoom, 1.0 / 3, 1.0, LargestZoom})
            QTest::addRow("%s at %g", map, zoom) << starts << cells << zoom << (zoom >= 1);
    }
}

// However crowded the starts and whatever the zoom, a label lies over no other label and no ring but its
// own, a plate stays on the picture and a line to a plate crosses no label; where there is room, every
// label is shown in full.
void StartPositionsTest::labelsCoverNoLabelNorRing() {
    QFETCH(QList<StartPosition>, starts);
    QFETCH(QSize, cells);
    QFETCH(double, zoom);
    QFETCH(bool, room);
    QList<StartTotal> shares;
    for (const StartPosition &start : starts)
        shares.append({start.number, 1, start.number == 1 ? 19 : 9});
    const QStringList labels = ShareLabels(starts, shares);
    QCOMPARE(labels.size(), starts.size());
    const CellMapping mapping{zoom, QPointF(0, 0)};
    const StartRingLayout layout = LayOutStartRings(QFont(), mapping, starts, cells, labels);
    QCOMPARE(layout.labels.size(), starts.size());
    const QRectF picture(QPointF(0, 0), QSizeF(cells) * zoom);
    QCOMPARE(StartLabelFaults(layout, labels, picture, room).join("; "), QString());
}

QTEST_MAIN(StartPositionsTest)
#include "StartPositionsTest.moc"
