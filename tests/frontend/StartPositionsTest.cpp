// Start positions: the map's .ota read beside its .tnt from the game's archives, its [Schema 0] specials
// scanned with the project's own definition-file scanner, and the rings drawn on a copy of a picture.
#include "frontend/startpositions/StartPositions.h"

#include "hpiutil/hpiutil.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

bool writeArchive(const QString &path, const QList<QPair<QByteArray, QByteArray>> &files) {
    const uint32_t pack = HPICreate(QFile::encodeName(path).constData(), nullptr);
    if (pack == 0)
        return false;
    for (const auto &[inner, content] : files)
        if (!HPIAddFileFromMemory(pack, inner.constData(), content.constData(), int32_t(content.size())))
            return false;
    return HPIPackArchive(pack, HPI_METHOD_ZLIB) != 0;
}

}  // namespace

class StartPositionsTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void otaBesideTheMapInTheFirstArchiveListingIt();
    void ringsOnACopyAtTheCells();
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

void StartPositionsTest::otaBesideTheMapInTheFirstArchiveListingIt() {
    QTemporaryDir dir;
    const QString first = dir.filePath("a.hpi"), second = dir.filePath("b.ufo"), third = dir.filePath("c.hpi");
    const QByteArray start = ota(special(0, "StartPos1", "160", "320"));
    QVERIFY(writeArchive(first, {{"maps\\Other.tnt", "map"}, {"maps\\Lava Run.ota", "not this one"}}));
    QVERIFY(writeArchive(second, {{"maps\\Lava Run.tnt", "map"}, {"MAPS\\lava run.OTA", start},
                                  {"maps\\Bare.tnt", "map"}}));
    QVERIFY(writeArchive(third, {{"maps\\Lava Run.tnt", "map"}, {"maps\\Lava Run.ota", "later archive"},
                                 {"maps\\Bare.ota", "later archive"}}));
    QFile broken(dir.filePath("broken.hpi"));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("HAPI") == 4);
    broken.close();
    const QStringList archives{broken.fileName(), first, second, third};

    QCOMPARE(ReadMapOta(archives, "Lava Run"), std::optional(start));
    QCOMPARE(describe(ParseStartPositions(*ReadMapOta(archives, "Lava Run"), QSize(64, 64))), QString("1@10,20"));
    // The archive that holds the map decides, even when it has no .ota and a later one has.
    QCOMPARE(ReadMapOta(archives, "Bare"), std::nullopt);
    QCOMPARE(ReadMapOta(archives, "Nowhere"), std::nullopt);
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

QTEST_MAIN(StartPositionsTest)
#include "StartPositionsTest.moc"
