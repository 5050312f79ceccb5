// The front-end's gallery export: pictures and thumbnails as PNG files the right way up, one
// self-contained index.html checked as parsed markup, the folder rules, the progress, and the page's own
// sorting run by headless Chromium.
#include "frontend/ArchivedFile.h"
#include "frontend/FileSystem.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/export/Gallery.h"
#include "frontend/export/GalleryExport.h"
#include "frontend/export/StoredSurvey.h"
#include "hpiutil/Archive.h"
#include "frontend/survey/SurveyFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace prospectra;

namespace {

// One td of the table. An absent data-value and an empty one both leave value empty; hasValue
// tells them apart.
struct Cell {
    QString text, value, link, image;
    bool hasValue = false;
};
// One tr that carries data-map. hasTitle separates a row without a title attribute from one whose
// title is empty.
struct Row {
    QString map;
    QString title;
    bool hasTitle = false;
    QList<Cell> cells;
};

struct Page {
    QStringList headings;
    QList<Row> rows;
    QStringList outsideReferences;  // every src or href that is no plain file name beside the page
    bool wellFormed = false;
};

// Walks the page once as XML, with row, cell and inHeading remembering which element is open. A
// syntax error ends the loop as well: what was gathered so far is returned, with wellFormed false.
Page parsePage(const QByteArray &html) {
    Page page;
    QXmlStreamReader xml(html);
    Row *row = nullptr;
    Cell *cell = nullptr;
    bool inHeading = false;
    // Accepts "01-Lava_Run-small.png". A slash, a colon or a further dot makes a target an outside
    // reference, which covers other folders and web addresses.
    static const QRegularExpression plainFile(QStringLiteral("^[A-Za-z0-9_-]+(-small)?\\.png$"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const char *name : {"src", "href"}) {
                const QString target = attributes.value(QLatin1String(name)).toString();
                if (attributes.hasAttribute(QLatin1String(name)) && !plainFile.match(target).hasMatch())
                    page.outsideReferences << target;
            }
            const auto name = xml.name();
            // These elements can pull in other content, so their presence alone is reported,
            // whatever their attributes say.
            if (name == QLatin1String("link") || name == QLatin1String("iframe") || name == QLatin1String("object"))
                page.outsideReferences << name.toString();
            if (name == QLatin1String("th")) {
                inHeading = true;
                page.headings << QString();
            } else if (name == QLatin1String("tr") && attributes.hasAttribute(QLatin1String("data-map"))) {
                // The heading row has no data-map and is left out, so rows[0] is the first map.
                // The pointer is taken anew after each append, because appending may move the
                // list's elements.
                page.rows.append({attributes.value(QLatin1String("data-map")).toString(),
                                  attributes.value(QLatin1String("title")).toString(),
                                  attributes.hasAttribute(QLatin1String("title")), {}});
                row = &page.rows.last();
            } else if (name == QLatin1String("td") && row) {
                // Rows without data-map leave row null, so their cells are ignored. The cell
                // pointer, like the row pointer, is renewed after each append.
                row->cells.append(Cell{});
                cell = &row->cells.last();
                cell->hasValue = attributes.hasAttribute(QLatin1String("data-value"));
                cell->value = attributes.value(QLatin1String("data-value")).toString();
            } else if (name == QLatin1String("a") && cell) {
                cell->link = attributes.value(QLatin1String("href")).toString();
            } else if (name == QLatin1String("img") && cell) {
                cell->image = attributes.value(QLatin1String("src")).toString();
            }
        } else if (xml.isCharacters()) {
            // Text is appended, not assigned, because the reader may deliver it in several parts.
            // Text inside a link in a cell counts as the cell's own.
            if (inHeading)
                page.headings.last() += xml.text();
            else if (cell)
                cell->text += xml.text();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("th"))
                inHeading = false;
            if (xml.name() == QLatin1String("td"))
                cell = nullptr;
            if (xml.name() == QLatin1String("tr"))
                row = nullptr;
        }
    }
    // An end of input with elements still open is an error too, so a page cut short is not well
    // formed.
    page.wellFormed = !xml.hasError();
    return page;
}

// A picture whose top row is red and the rest blue: upside down shows at once.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, 0, qRgb(255, 0, 0));
    return image;
}

SurveyTotals totals(const QByteArray &lines) {
    return SurveyTotals::FromLines(lines);
}

// Holds markup, an ampersand, quotes and a path that climbs out of its folder, so one name tries
// both the escaping in the page and the making of file names.
const QString kHostile = QStringLiteral("<b>Tom & \"Jerry\"</b> ../../etc");

// Bytes of a map's own text: an author's control character, and "é" in the game's 8-bit text.
const std::string kHostileDescription = "<script>alert(1)</script> & \"it's\"\x01 caf\xe9";

// The sample the tests share: a map with all four surveys and all facts, one with two surveys and
// partly unusable facts, and one with neither. The expected figures and sort orders below are
// worked out from these numbers, so a change here has to be carried through to them.
QList<GalleryMap> threeMaps() {
    const QByteArray lava = R"({"key":"reclaimable","value":"1","report":"metal","cells":7,"total":340,"fairness":0.5})"
                            "\n"
                            R"({"key":"indestructible","value":"1","report":"metal","cells":24,"total":7200,"fairness":1})"
                            "\n"
                            R"({"key":"category","value":"steamvents","report":"","cells":3,"total":3,"fairness":null})"
                            "\n"
                            R"({"key":"reclaimable","value":"1","report":"energy","cells":90,"total":2700,"fairness":0.25})";
    // Neither line has a fairness and two surveys are absent; the page must show "-" for each of
    // these.
    const QByteArray hostile = R"({"key":"reclaimable","value":"1","report":"metal","cells":2,"total":9000})"
                               "\n"
                               R"({"key":"indestructible","value":"1","report":"metal","cells":1,"total":75})";
    MapFacts lavaFacts;
    lavaFacts.description = "Lava flows, two ridges";
    lavaFacts.players = "2, 4, 10";
    lavaFacts.size = "32 x 23";
    lavaFacts.minWind = "1000";
    lavaFacts.maxWind = "3000";
    lavaFacts.tidalStrength = "23";
    lavaFacts.gravity = "112";
    // Facts an author left out or wrote in words stay as written, and sort last.
    MapFacts hostileFacts;
    hostileFacts.description = kHostileDescription;
    hostileFacts.players = "3";
    hostileFacts.size = "huge";
    // The lowest wind stays unset, so that the page has to show a range with one end unknown.
    hostileFacts.maxWind = "2500";
    hostileFacts.gravity = "9.5";
    return {
        {QStringLiteral("Lava Run"), picture(256, 128), totals(lava), 4, lavaFacts},
        {kHostile, picture(64, 64), totals(hostile), 10, hostileFacts},
        {QStringLiteral("Old Survey"), picture(96, 200), SurveyTotals(), 0, MapFacts()},
    };
}

// A 24-bit TGA as the console program writes it, rows bottom first: the top row red, the rest grey.
QByteArray tgaPicture(int width, int height) {
    // Byte 2 is the image type, uncompressed true colour, and byte 16 the bits per pixel. Only the
    // low bytes of width and height are set, so neither may exceed 255.
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width);
    bytes[14] = char(height);
    bytes[16] = 24;
    // Counting down puts the top row, y == 0, last in the file. Pixels are stored blue, green,
    // red, so 00 00 ff is red; the explicit length 3 keeps the zero bytes, which would otherwise
    // end the literal.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            bytes += y == 0 ? QByteArray("\x00\x00\xff", 3) : QByteArray("\x50\x50\x50", 3);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a caller's comparison or markup check fails on
// it without a check of its own.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself but fills
// the table of rows with which the slot of the same name is run.
class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void writesPicturesThumbnailsAndPage();
    void folderMustBeAbsentOrEmpty();
    void storedSurveysMakeTheGallery();
    void archivedFilesAreReadWholeOrNotAtAll_data();
    void archivedFilesAreReadWholeOrNotAtAll();
    void pageSortsItsTableInABrowser_data();
    void pageSortsItsTableInABrowser();
    void namesAreTextOfAnyLength();
};

void ExportTest::writesPicturesThumbnailsAndPage() {
    QTemporaryDir dir;
    // Neither "gallery" nor "new" exists yet, so the export has to create both levels.
    const QString folder = dir.filePath("gallery/new");
    QList<QPair<int, int>> progress;
    QCOMPARE(WriteGallery(folder, threeMaps(), [&](int done, int total) { progress.append({done, total}); }),
             GalleryResult::Written);
    // Three maps make four steps: one more than there are maps, counted from 1 up to the total.
    QCOMPARE(progress, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Each run of characters unfit for a file name shrinks to one underscore: the blank,
    // ampersand, blank and quote between Tom and Jerry become "_", and so does everything from the
    // last ">" to "etc". No dot or slash of the name survives, so the file cannot land outside the
    // folder.
    QCOMPARE(files, (QStringList{"01-Lava_Run-small.png", "01-Lava_Run.png", "02-_b_Tom_Jerry_b_etc-small.png",
                                 "02-_b_Tom_Jerry_b_etc.png", "03-Old_Survey-small.png", "03-Old_Survey.png",
                                 "index.html"}));

    const QByteArray html = readFile(QDir(folder).filePath("index.html"));
    const Page page = parsePage(html);
    QVERIFY(page.wellFormed);
    // The page's own script only: a map's text never opens an element.
    QCOMPARE(html.count("<script"), 1);
    QCOMPARE(page.outsideReferences, QStringList());
    // The position in this list, counted from 0, is the column number used everywhere below, also
    // in the "#sort=" fragments.
    QCOMPARE(page.headings,
             (QStringList{"Picture", "Map", "Reclaimable Metal", "Metal Patches", "Geo Vents", "Reclaimable Energy",
                          "Start positions", "Reclaimable Metal fairness", "Metal Patches fairness",
                          "Geo Vents fairness", "Reclaimable Energy fairness", "Players", "Size", "Wind", "Tidal",
                          "Gravity"}));
    QCOMPARE(page.rows.size(), 3);
    const QList<GalleryMap> maps = threeMaps();
    // From the third column on: the survey figures, start positions, fairness of each survey, then the facts.
    const QStringList figures[] = {
        {"7 features, 340 metal", "24 spots, 7200 metal", "3 vents", "90 features, 2700 energy", "4", "0.500",
         "1.000", "-", "0.250", "2, 4, 10", "32 x 23", "1000\u20133000", "23", "112"},
        {"2 features, 9000 metal", "1 spot, 75 metal", "-", "-", "10", "-", "-", "-", "-", "3", "huge",
         "?\u20132500", "-", "9.5"},
        {"-", "-", "-", "-", "0", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    };
    // The data-value of the same cells, which is what sorting goes by. Survey columns hold the
    // total, not the count. "2, 4, 10" gives the most players, 10; "32 x 23" gives 32 * 23 = 736;
    // a wind of 1000 to 3000 gives its middle, 2000. "huge" and a wind with one end unknown give
    // an empty value.
    const QStringList values[] = {
        {"340", "7200", "3", "2700", "4", "0.5", "1", "", "0.25", "10", "736", "2000", "23", "112"},
        {"9000", "75", "", "", "10", "", "", "", "", "3", "", "", "", "9.5"},
        {"", "", "", "", "0", "", "", "", "", "", "", "", "", ""},
    };
    // The control character, which XML does not allow, arrives as a blank; with the blank that
    // follows it that makes two. The byte e9 arrives as "é".
    const QString titles[] = {"Lava flows, two ridges",
                              QString::fromUtf8("<script>alert(1)</script> & \"it's\"  caf\u00e9"), ""};
    for (int i = 0; i < 3; ++i) {
        const Row &row = page.rows[i];
        QCOMPARE(row.map, QString::number(i));
        QCOMPARE(row.title, titles[i]);
        // A map without a description gets no title attribute at all, rather than an empty one.
        QCOMPARE(row.hasTitle, i != 2);
        QCOMPARE(row.cells.size(), 16);
        QCOMPARE(row.cells[1].text, maps[i].name);
        const std::string name = maps[i].name.toUtf8().toStdString();
        // The naming functions count from 0 while the file names count from 1: index 0 gives
        // "01-Lava_Run.png".
        QCOMPARE(row.cells[0].link, QString::fromStdString(GalleryPictureName(i, 3, name)));
        QCOMPARE(row.cells[0].image, QString::fromStdString(GalleryThumbnailName(i, 3, name)));
        for (int k = 0; k < 14; ++k) {
            QCOMPARE(row.cells[2 + k].text, figures[i][k]);
            QCOMPARE(row.cells[2 + k].value, values[i][k]);
            // The attribute must be there even where its value is empty, as for a survey that was
            // not made.
            QVERIFY(row.cells[2 + k].hasValue);
        }
        // The full picture as it was, the right way up; the thumbnail at most 160 on its longer side.
        const QImage full(QDir(folder).filePath(row.cells[0].link));
        QCOMPARE(full.size(), maps[i].picture.size());
        QCOMPARE(full.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(full.pixel(0, full.height() - 1), qRgb(0, 0, 255));
        const QImage small(QDir(folder).filePath(row.cells[0].image));
        // 256 x 128 shrinks to 160 on its longer side and so does 96 x 200, but 64 x 64 stays at
        // 64: small pictures are not enlarged.
        QCOMPARE(std::max(small.width(), small.height()), std::min(160, std::max(full.width(), full.height())));
    }
}

void ExportTest::folderMustBeAbsentOrEmpty() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("empty") && QDir(dir.path()).mkpath("used"));
    // The only entry is a hidden file, which must be enough for the folder to count as used. The
    // listing further down needs QDir::Hidden to see it.
    QFile used(dir.filePath("used/.keep"));
    QVERIFY(used.open(QIODevice::WriteOnly));
    used.close();
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    int calls = 0;
    const auto count = [&](int, int) { ++calls; };

    // The refusal has to come before anything is written: the folder must still hold its one file
    // and nothing else.
    QCOMPARE(WriteGallery(dir.filePath("used"), threeMaps(), count), GalleryResult::FolderNotEmpty);
    QCOMPARE(QDir(dir.filePath("used")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{".keep"});
    // Here the target itself is a plain file, and in the next call its parent is one, so no folder
    // can be made in either case.
    QCOMPARE(WriteGallery(dir.filePath("plain"), threeMaps(), count), GalleryResult::CannotWrite);
    QCOMPARE(WriteGallery(dir.filePath("plain/below"), threeMaps(), count), GalleryResult::CannotWrite);
    // None of the three refused exports may have reported progress.
    QCOMPARE(calls, 0);
    // An existing folder is accepted when it is empty. Without maps there is still a page to
    // write, hence the single progress call.
    QCOMPARE(WriteGallery(dir.filePath("empty"), {}, count), GalleryResult::Written);
    QCOMPARE(calls, 1);
    QVERIFY(parsePage(readFile(dir.filePath("empty/index.html"))).wellFormed);
}

// What the gallery export reads of each listed map: the stored picture the right way up, the totals
// beside it and the start positions of the map's .ota; a map never surveyed has nothing to show.
void ExportTest::storedSurveysMakeTheGallery() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("bin/Archive"));
    // The path functions used below take a map name and no folder, so the program directory is set
    // before the first of them is called.
    SetProgramDirectory(dir.filePath("bin"));
    const QString game = dir.filePath("totala1.hpi");
    // The start positions are in map units, 16 to a cell. StartPos1 at 80, 160 lies in cell (5,
    // 10) and StartPos2 at 400, 200 in cell (25, 12), as 200 / 16 is rounded down.
    const QByteArray ota = "[GlobalHeader]\n{\nmissiondescription=Hot;\nnumplayers=2;\nsize=2 x 1;\n"
                           "minwindspeed=0;\nmaxwindspeed=500;\ntidalstrength=20;\ngravity=112;\n"
                           "[Schema 0]\n{\n[specials]\n{\n"
                           "[special0]\n{\nspecialwhat=StartPos1;\nXPos=80;\nZPos=160;\n}\n"
                           "[special1]\n{\nspecialwhat=StartPos2;\nXPos=400;\nZPos=200;\n}\n}\n}\n}\n";
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(QFile::encodeName(game).toStdString());
    // "Lava Run" has its .ota, "Bare" has none, and "Never" is in the archive but gets no stored
    // survey below.
    for (const auto &[inner, content] : QList<QPair<QByteArray, QByteArray>>{
             {"maps\\Lava Run.tnt", "map"}, {"maps\\Lava Run.ota", ota}, {"maps\\Bare.tnt", "map"},
             {"maps\\Never.tnt", "map"}})
        QVERIFY(pack.addFileFromMemory(inner.constData(), content.constData(), int32_t(content.size())));
    QVERIFY(pack.pack(HPI_METHOD_ZLIB));
    const QByteArray lavaTotals =
        R"({"key":"indestructible","value":"1","report":"metal","cells":24,"total":7200,"starts":[],"fairness":0.75})";
    // "Bare" is stored with a totals path at which no file was written. The original picture is
    // removed after storing, so whatever is loaded later can only come from the stored copy.
    for (const QString &map : {QStringLiteral("Lava Run"), QStringLiteral("Bare")}) {
        QVERIFY(writeFile(SurveyPicturePath(map), tgaPicture(32, 24)));
        if (map == "Lava Run")
            QVERIFY(writeFile(SurveyTotalsPath(map), lavaTotals));
        StoreSurveyPicture(map, SurveyPicturePath(map), SurveyTotalsPath(map));
        QVERIFY(QFile::remove(SurveyPicturePath(map)));
    }

    // The main window may be showing its own viewing copy of the same map: the gallery leaves it alone.
    const QByteArray shown = "the main window's viewing copy";
    // These bytes are no picture, and they are compared again after loading: any write to the
    // viewing copy would show.
    QVERIFY(writeFile(ViewingCopyPath("Lava Run"), shown));
    const std::optional<StoredSurvey> lava = LoadStoredSurvey("Lava Run", {dir.path()});
    QVERIFY(lava);
    QCOMPARE(lava->picture.size(), QSize(32, 24));
    // The red row was last in the TGA and must come out on top; the grey of the bottom row is
    // 0x50, which is 80.
    QCOMPARE(lava->picture.pixel(10, 0), qRgb(255, 0, 0));
    QCOMPARE(lava->picture.pixel(10, 23), qRgb(80, 80, 80));
    QCOMPARE(lava->totals.Of(SurveyKind::MetalPatches)->total, 7200);
    QCOMPARE(lava->starts.size(), 2);
    QCOMPARE(lava->starts[1].cell, QPoint(25, 12));
    QCOMPARE(lava->facts.description, std::optional<std::string>("Hot"));
    QCOMPARE(lava->facts.gravity, std::optional<std::string>("112"));
    QCOMPARE(readFile(ViewingCopyPath("Lava Run")), shown);
    // Loading must not leave a viewing copy behind for a map that had none.
    QVERIFY(!QFile::exists(ViewingCopyPath("Bare")));
    QCOMPARE(lava->Shown(false), lava->picture);
    // Shown(true) adds the start positions to the picture. The first start is at cell (5, 10), and
    // the pixel 5 to its right must have changed.
    QVERIFY(lava->Shown(true).pixel(5 + 5, 10) != lava->picture.pixel(5 + 5, 10));

    // A picture alone is enough for a stored survey; totals, starts and facts are then empty. With
    // no starts to draw, Shown(true) equals the bare picture.
    const std::optional<StoredSurvey> bare = LoadStoredSurvey("Bare", {dir.path()});
    QVERIFY(bare);
    QVERIFY(bare->totals.IsEmpty());
    QVERIFY(bare->starts.isEmpty());
    QCOMPARE(bare->facts, MapFacts());
    QCOMPARE(bare->Shown(true), bare->picture);
    QCOMPARE(LoadStoredSurvey("Never", {dir.path()}), std::nullopt);

    // The listed maps with a stored survey, each once: a map found in two archives is listed twice.
    const QList<GalleryMap> maps = StoredGalleryMaps({"Bare", "Lava Run", "Never", "Lava Run"}, {dir.path()}, true);
    // Of four names, "Never" drops out for want of a survey and the second "Lava Run" as a repeat.
    // The others keep the order in which they were listed.
    QCOMPARE(maps.size(), 2);
    QCOMPARE(maps[0].name, QString("Bare"));
    QCOMPARE(maps[1].picture, lava->Shown(true));
    QCOMPARE(StoredGalleryMaps({"Lava Run"}, {dir.path()}, false)[0].picture, lava->picture);
    QCOMPARE(WriteGallery(dir.filePath("gallery"), maps), GalleryResult::Written);
    const Page page = parsePage(readFile(dir.filePath("gallery/index.html")));
    QCOMPARE(page.rows.size(), 2);
    QCOMPARE(page.rows[0].cells[1].text, QString("Bare"));
    QCOMPARE(page.rows[0].cells[3].text, QString("-"));
    QCOMPARE(page.rows[0].cells[6].text, QString("0"));
    QCOMPARE(page.rows[1].cells[3].text, QString("24 spots, 7200 metal"));
    QCOMPARE(page.rows[1].cells[6].text, QString("2"));
    // The facts of the map's .ota, and the fairness its totals line holds; a map without either shows none.
    QCOMPARE(page.rows[0].hasTitle, false);
    QCOMPARE(page.rows[1].title, QString("Hot"));
    QStringList bareCells, lavaCells;
    // Columns 7 to 15 are the four fairness columns and the five facts, nine cells in all. Only
    // the metal patches of "Lava Run" have a fairness, so its other three show "-".
    for (int k = 7; k < 16; ++k) {
        bareCells << page.rows[0].cells[k].text;
        lavaCells << page.rows[1].cells[k].text;
    }
    QCOMPARE(bareCells, QStringList(9, "-"));
    QCOMPARE(lavaCells, (QStringList{"-", "0.750", "-", "-", "2", "2 x 1", "0\u2013500", "20", "112"}));
    const QImage written(dir.filePath("gallery/" + page.rows[1].cells[0].link));
    // Both sides are brought to one format first, because QImage's comparison also looks at the
    // format and the PNG reader chooses its own.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), lava->Shown(true).convertToFormat(QImage::Format_RGB32));
}

// Files are read in pieces of 1 MiB, since the library does not tell their size: whole at every size
// around a piece's end, and not at all beyond the limit.
void ExportTest::archivedFilesAreReadWholeOrNotAtAll_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("read");
    const int piece = 1 << 20;
    QTest::newRow("empty") << 0 << 16 << true;
    QTest::newRow("at the limit") << 16 << 16 << true;
    QTest::newRow("one byte beyond the limit") << 17 << 16 << false;
    QTest::newRow("one byte short of a piece") << piece - 1 << 4 * piece << true;
    // A file that ends exactly with a piece looks, after that piece, just like a longer one; the
    // reader has to find the end without losing or adding a byte.
    QTest::newRow("one piece") << piece << 4 * piece << true;
    QTest::newRow("one byte into a second piece") << piece + 1 << 4 * piece << true;
    QTest::newRow("three pieces and a half") << 3 * piece + piece / 2 << 4 * piece << true;
    // With the limit equal to a piece, the excess byte lies in the second piece, so a full first
    // piece must not be taken for the whole file.
    QTest::newRow("a limit of a whole piece, one byte beyond") << piece + 1 << piece << false;
    QTest::newRow("a limit of a whole piece, at it") << piece << piece << true;
}

void ExportTest::archivedFilesAreReadWholeOrNotAtAll() {
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("files.hpi");
    QByteArray content(size, Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes, and a piece is a multiple of that. The term i / 251
    // breaks the repetition: bytes one piece apart differ by 81 or 82 modulo 256, so pieces
    // swapped or read twice are noticed.
    for (int i = 0; i < size; ++i)
        content[i] = char((i * 7 + i / 251) & 0xFF);
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(QFile::encodeName(path).toStdString());
    QVERIFY(pack.addFileFromMemory("file.bin", content.constData(), int32_t(content.size())));
    QVERIFY(pack.pack(HPI_METHOD_ZLIB));
    const prospectra::Archive archive = prospectra::Archive::open(QFile::encodeName(path).toStdString());
    QVERIFY(archive);
    const std::optional<QByteArray> bytes = ReadArchivedFile(archive, "file.bin", limit);
    // QCOMPARE leaves the test on a mismatch, so bytes is dereferenced below only when it holds a
    // value.
    QCOMPARE(bytes.has_value(), read);
    if (read)
        QVERIFY(*bytes == content);
}

void ExportTest::pageSortsItsTableInABrowser_data() {
    // "#sort=N" sorts by column N, counted from 0, and "-down" reverses it. An empty fragment
    // leaves the listed order.
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("order");  // the data-map numbers of the rows, top to bottom
    QTest::newRow("as listed") << "" << "0 1 2";
    // "<" comes before the letters, so the hostile name is first, then "Lava Run", then "Old
    // Survey".
    QTest::newRow("by map name") << "#sort=1" << "1 0 2";
    QTest::newRow("by reclaimable metal: 340 before 9000, no figures last") << "#sort=2" << "0 1 2";
    QTest::newRow("by reclaimable metal, reversed: no figures still last") << "#sort=2-down" << "1 0 2";
    // The counts are 4, 10 and 0. A map without starts has the value 0, not an empty one, and so
    // comes first here instead of last.
    QTest::newRow("by start positions") << "#sort=6" << "2 0 1";
    QTest::newRow("by players: the most each map takes, a map without facts last") << "#sort=11" << "1 0 2";
    QTest::newRow("by players, reversed") << "#sort=11-down" << "0 1 2";
    // Compared as text, "112" would come before "9.5"; this order shows that values are compared
    // as numbers.
    QTest::newRow("by gravity: 9.5 before 112") << "#sort=15" << "1 0 2";
    // Only the first map has a fairness for reclaimable energy. The two without one stay behind it
    // in their listed order.
    QTest::newRow("by fairness, reversed: none still last") << "#sort=10-down" << "0 1 2";
    // The columns run from 0 to 15, so 16 is the first number beyond them and must leave the table
    // as it was.
    QTest::newRow("no such column") << "#sort=16" << "0 1 2";
}

// The page's own script, run by a real browser from disk: the table it leaves behind, in the order the
// link's fragment asks for (the same sorting a click on the heading does).
void ExportTest::pageSortsItsTableInABrowser() {
    QFETCH(QString, fragment);
    QFETCH(QString, order);
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // A missing browser fails the test instead of skipping it, so the page's script cannot go
    // unchecked unnoticed.
    if (chromium.isEmpty())
        QFAIL("chromium is missing: scripts/deps installs it");
    QTemporaryDir dir;
    QCOMPARE(WriteGallery(dir.filePath("gallery"), threeMaps()), GalleryResult::Written);
    QProcess browser;
    // Each run gets a profile in its own temporary folder, so no earlier run or browser in use can
    // affect it. --dump-dom prints the document as the script has left it, not the file's source.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + dir.filePath("profile"),
                             "--dump-dom", "file://" + dir.filePath("gallery/index.html") + fragment});
    QVERIFY(browser.waitForFinished(120000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    // Checked before the order, so that a page whose script did not finish is reported with the
    // start of its markup, not as a wrong order.
    QVERIFY2(dom.contains(QStringLiteral("data-ready=\"yes\"")), qPrintable(dom.left(2000)));
    QStringList rows;
    // Matches come in document order, which is the order of the rows from top to bottom.
    static const QRegularExpression row(QStringLiteral("<tr data-map=\"([0-9]+)\""));
    for (const QRegularExpressionMatch &match : row.globalMatch(dom))
        rows << match.captured(1);
    QCOMPARE(rows.join(' '), order);
}

// A name is text, never a pattern: "%1" in it stays as it is and leaves the rest of the row as it was. A
// name of 200 characters without a blank wraps in its cell, so that the survey figures beside it stay on
// a page 1,400 pixels wide (measured by headless Chromium, from a page beside the gallery that frames it).
void ExportTest::namesAreTextOfAnyLength() {
    const QString percent = QStringLiteral("100%1 metal %2");
    const QString longName = QString(200, QLatin1Char('W'));
    // The first map keeps its figures, so that a replaced "%1" in its name would show in the cells
    // after it. The long name goes to the third map, whose row is measured below.
    QList<GalleryMap> maps = threeMaps();
    maps[0].name = percent;
    maps[2].name = longName;
    QTemporaryDir dir;
    QCOMPARE(WriteGallery(dir.filePath("gallery"), maps), GalleryResult::Written);
    const QByteArray html = readFile(dir.filePath("gallery/index.html"));
    const Page page = parsePage(html);
    QVERIFY(page.wellFormed);
    QCOMPARE(page.rows.size(), 3);
    // The picture column's sort value is the map's name.
    QCOMPARE(page.rows[0].cells[0].value, percent);
    QCOMPARE(page.rows[0].cells[1].text, percent);
    QCOMPARE(page.rows[0].cells[2].value, QStringLiteral("340"));
    QCOMPARE(page.rows[0].cells[2].text, QStringLiteral("7 features, 340 metal"));
    // The 256 x 128 picture has a thumbnail of 160 x 80, and its alt text carries the name
    // unchanged.
    QVERIFY(html.contains("alt=\"100%1 metal %2\" width=\"160\" height=\"80\""));
    QCOMPARE(page.rows[2].cells[1].text, longName);

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QFAIL("chromium is missing: scripts/deps installs it");
    // This page is added only after the export, since the export refuses a folder with content. In
    // its script, rows[0] is the heading row, so rows[3] is the third map, and cells[5] is
    // Reclaimable Energy, the last of the four survey figures. Its right edge is left in
    // data-right for the dump.
    QVERIFY(writeFile(dir.filePath("gallery/measure.html"),
                      "<!DOCTYPE html><html><body style=\"margin: 0\">"
                      "<iframe id=\"page\" src=\"index.html\" style=\"width: 1400px; height: 800px; border: 0\"></iframe>"
                      "<script>document.getElementById('page').onload = function () {"
                      " var row = this.contentDocument.getElementById('maps').rows[3];"
                      " var figures = row.cells[5].getBoundingClientRect();"
                      " document.body.setAttribute('data-right', String(Math.ceil(figures.right)));"
                      "};</script></body></html>"));
    QProcess browser;
    // Chromium treats files opened from disk as separate origins; without
    // --allow-file-access-from-files the outer page could not look into the framed one.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                             "--user-data-dir=" + dir.filePath("profile"), "--dump-dom",
                             "file://" + dir.filePath("gallery/measure.html")});
    QVERIFY(browser.waitForFinished(120000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    static const QRegularExpression right(QStringLiteral("data-right=\"([0-9]+)\""));
    const QRegularExpressionMatch match = right.match(dom);
    // Without data-right the frame was never measured, which is reported apart from a table that
    // is too wide.
    QVERIFY2(match.hasMatch(), qPrintable(dom.left(2000)));
    QVERIFY2(match.captured(1).toInt() <= 1400, qPrintable(match.captured(1)));
}

// The Q_OBJECT class is defined in a .cpp file, so the code moc generates for it has to be
// included at the end, after the class.
QTEST_MAIN(ExportTest)
#include "ExportTest.moc"

