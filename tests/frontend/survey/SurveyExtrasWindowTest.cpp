// Totals, start positions and the gallery through the main window, with the real console program on a
// generated game: the legend after a survey and on selection, the rings of a crafted .ota drawn on the
// shown picture only, and "Export gallery…".
#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"
#include "frontend/LegendFrame.h"
#include "frontend/startpositions/StartPositions.h"
#include "frontend/MainWindow.h"
#include "frontend/PictureBox.h"
#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "SurveyGame.h"
#include "frontend/ArchivedFile.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/survey/SurveyFiles.h"
#include "tests/common/OwnHome.h"

#include "frontend/pictures/DrawPicture.h"
#include "frontend/pictures/TgaDecoder.h"
#include "hpiutil/Archive.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QAction *action(QWidget *main, const char *name) {
    return main->findChild<QAction *>(QLatin1String(name));
}

QString legendText(QWidget *main, const char *kind) {
    return main->findChild<LegendFrame *>()->findChild<QLabel *>(QLatin1String(kind))->text();
}

// The picture box as the screen shows it, with what is drawn over the picture.
QImage shownPicture(MainWindow *main) {
    return main->pictureView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first two start positions of the crafted .ota, in cells: rings at (10, 20) and (50, 40).
const QByteArray kOta = "[GlobalHeader]\r\n{\r\n\t[Schema 0]\r\n\t{\r\n\t\t[specials]\r\n\t\t{\r\n"
                        "\t\t\t[special0]\r\n\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos1;\r\n\t\t\t\tXPos=160;\r\n"
                        "\t\t\t\tZPos=320;\r\n\t\t\t}\r\n\t\t\t[special1]\r\n\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos2;\r\n"
                        "\t\t\t\tXPos=800;\r\n\t\t\t\tZPos=640;\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";

}  // namespace

class SurveyExtrasWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void totalsRingsAndGallery();
    void allMapsSurveyRefreshesTheShownMap();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
    std::unique_ptr<MainWindow> m_main;
    QStringList m_messages;
    QString m_folderAnswer;
};

void SurveyExtrasWindowTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QDir root(m_root->path());
    QVERIFY(root.mkpath("config") && root.mkpath("bin") && root.mkpath("game"));
    m_home.reset();
    m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
    SetProgramDirectory(root.filePath("bin"));
    QVERIFY(QFile::link(QStringLiteral(PROSPECTRA_BIN_DIR "/prospectra"), root.filePath("bin/prospectra")));
    m_messages.clear();
    SetMessageHook([this](QWidget *, const MessageRequest &request) { m_messages << request.text; });
    SetFolderHook([this](QWidget *, const QString &) { return m_folderAnswer; });
    SetProgramEndHook([](int) {});
}

void SurveyExtrasWindowTest::cleanup() {
    m_main.reset();
    SetMessageHook({});
    SetFolderHook({});
    SetProgramEndHook({});
    m_root.reset();
}

void SurveyExtrasWindowTest::totalsRingsAndGallery() {
    QDir root(m_root->path());
    const QString game = root.filePath("game");
    QVERIFY(BuildSurveyGame(game, {"Bay", "Crater", "Dunes"}));
    // Crater's .ota beside its .tnt: the archive listing the map first (by name) holds both.
    const std::optional<QByteArray> crater = ReadArchivedFile(
        prospectra::Archive::open(QFile::encodeName(game + "/maps.hpi").toStdString()), "maps\\Crater.tnt", 1 << 24);
    QVERIFY(crater);
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(QFile::encodeName(game + "/aa.hpi").toStdString());
    QVERIFY(pack.addFileFromMemory("maps\\Crater.tnt", crater->constData(), int32_t(crater->size())));
    QVERIFY(pack.addFileFromMemory("maps\\Crater.ota", kOta.constData(), int32_t(kOta.size())));
    QVERIFY(pack.pack(HPI_METHOD_ZLIB));
    SaveGameDirectory(game);
    m_main = std::make_unique<MainWindow>();
    m_main->load();
    MainWindow *main = m_main.get();
    QVERIFY(action(main, "mnuStartPositions")->isChecked());

    // Survey every map: each result archive holds the picture and the totals, nothing is left behind.
    const QSize size = main->size();
    action(main, "mnuALL")->trigger();
    for (const QString &map : QStringList{"Bay", "Crater", "Dunes"}) {
        QVERIFY2(ReadStoredTotals(map), qPrintable(map));
        QVERIFY(!QFile::exists(SurveyTotalsPath(map)));
    }

    // Selecting a map shows its totals beside each kind.
    const QList<QListWidgetItem *> crated = main->mapList()->findItems("Crater", Qt::MatchExactly);
    QVERIFY(!crated.isEmpty());
    main->mapList()->setCurrentItem(crated.first());
    QVERIFY(legendText(main, "Metal Patches").contains(QRegularExpression("^Metal Patches: [0-9]+ spots?, -?[0-9]+ metal(, fairness [01]\\.[0-9][0-9])?$")));
    QVERIFY(legendText(main, "Geo Vents").contains(QRegularExpression("^Geo Vents: [0-9]+ vents?(, fairness [01]\\.[0-9][0-9])?$")));
    QVERIFY(legendText(main, "Reclaimable Energy").startsWith("Reclaimable Energy: "));
    QVERIFY(legendText(main, "Reclaimable Metal").startsWith("Reclaimable Metal: "));
    // The longer texts fit the legend, which wraps them into more rows; the window keeps its size.
    const LegendFrame *legend = main->findChild<LegendFrame *>();
    for (const QLabel *label : legend->findChildren<QLabel *>()) {
        QVERIFY2(legend->outline().adjusted(1, 1, -1, -1).contains(label->geometry()), qPrintable(label->text()));
        QVERIFY(legend->width() > legend->outline().right());
    }
    QTest::qWait(50);
    QCOMPARE(main->size(), size);

    // The rings are drawn over the shown picture, never on the picture itself; the option takes them off.
    // They are the rings a copy of the picture gets, to the byte.
    const QImage stored = PictureImage(main->picture()).convertToFormat(QImage::Format_RGB32);
    const QImage shown = shownPicture(main);
    QCOMPARE(shown, DrawStartRings(stored, {{1, QPoint(10, 20)}, {2, QPoint(50, 40)}}));
    QCOMPARE(shown.size(), stored.size());
    QVERIFY(shown.pixel(10 + 5, 20) != stored.pixel(10 + 5, 20));
    QVERIFY(shown.pixel(50, 40 - 5) != stored.pixel(50, 40 - 5));
    QCOMPARE(shown.pixel(63, 63), stored.pixel(63, 63));
    QCOMPARE(main->pictureView()->surface().convertToFormat(QImage::Format_RGB32), stored);
    action(main, "mnuStartPositions")->trigger();
    QCOMPARE(shownPicture(main), stored);
    action(main, "mnuStartPositions")->trigger();

    // Territories: off at first; on, a line between the starts' territories and nothing elsewhere.
    // Between the rings at (10, 20) and (50, 40) the border crosses the top row once, near x = 45.
    QVERIFY(!action(main, "mnuTerritories")->isChecked());
    action(main, "mnuTerritories")->trigger();
    const QImage bordered = shownPicture(main);
    QCOMPARE(bordered.size(), stored.size());
    const QImage expected = DrawStartRings(stored, {{1, QPoint(10, 20)}, {2, QPoint(50, 40)}});
    int changed = 0;
    for (int x = 0; x < stored.width(); ++x)
        changed += bordered.pixel(x, 0) != expected.pixel(x, 0) ? 1 : 0;
    QVERIFY(changed > 0 && changed <= 4);
    QCOMPARE(bordered.pixel(0, 63), expected.pixel(0, 63));
    QCOMPARE(bordered.pixel(10 + 5, 20), expected.pixel(10 + 5, 20));

    // A survey chosen in the legend puts each start's share in its ring's label, and takes it out again.
    auto *legendFrame = main->findChild<LegendFrame *>();
    legendFrame->chooseKind(SurveyKind::MetalPatches);
    const QImage shared = shownPicture(main);
    QVERIFY(shared != bordered);
    legendFrame->chooseKind(std::nullopt);
    QCOMPARE(shownPicture(main), bordered);

    // The option holds for every map shown until it is unchecked.
    main->mapList()->setCurrentItem(main->mapList()->findItems("Bay", Qt::MatchExactly).first());
    main->mapList()->setCurrentItem(crated.first());
    QVERIFY(action(main, "mnuTerritories")->isChecked());
    QCOMPARE(shownPicture(main), bordered);
    action(main, "mnuTerritories")->trigger();
    QCOMPARE(shownPicture(main), expected);

    // A single survey shows its totals at once; a map without a .ota gets no rings.
    main->mapList()->setCurrentItem(main->mapList()->findItems("Bay", Qt::MatchExactly).first());
    action(main, "mnuStart")->trigger();
    QVERIFY(legendText(main, "Geo Vents").startsWith("Geo Vents: "));
    QCOMPARE(shownPicture(main), PictureImage(main->picture()).convertToFormat(QImage::Format_RGB32));

    // The gallery: refused for a folder in use, written into a new one.
    QVERIFY(root.mkpath("used"));
    QFile keep(root.filePath("used/keep.txt"));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    m_folderAnswer = root.filePath("used");
    action(main, "mnuGallery")->trigger();
    QCOMPARE(m_messages.size(), 2);  // the all-maps survey's end, then the refusal
    QVERIFY(m_messages.last().contains("is not empty"));
    QCOMPARE(QDir(root.filePath("used")).entryList(QDir::Files), QStringList{"keep.txt"});

    m_folderAnswer = root.filePath("gallery");
    action(main, "mnuGallery")->trigger();
    QVERIFY(m_messages.last().startsWith("The gallery of 3 maps is in "));
    QFile page(root.filePath("gallery/index.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QCOMPARE(html.count("<tr data-map="), 3);
    for (const QString &file : QStringList{"01-Bay.png", "02-Crater.png", "03-Dunes.png", "02-Crater-small.png"})
        QVERIFY2(html.contains("\"" + file + "\"") && QFile::exists(root.filePath("gallery/" + file)), qPrintable(file));
    // Crater's picture as shown, rings and all; its two start positions in the table.
    QCOMPARE(QImage(root.filePath("gallery/02-Crater.png")).convertToFormat(QImage::Format_RGB32).pixel(15, 20),
             shown.pixel(15, 20));
    // The seventh cell of Crater's row is its start positions.
    const QStringList rows = html.split(QLatin1Char('\n')).filter(QStringLiteral("02-Crater.png"));
    QCOMPARE(rows.size(), 1);
    const QStringList cells = rows[0].split(QStringLiteral("<td"));
    QVERIFY(cells.size() > 7);
    QVERIFY2(cells[7].startsWith(" class=\"figure\" data-value=\"2\">2</td>"), qPrintable(cells[7]));
}

// The selected map's picture and totals are the all-maps survey's as soon as it has stored them, without
// selecting the map again.
void SurveyExtrasWindowTest::allMapsSurveyRefreshesTheShownMap() {
    const QString game = QDir(m_root->path()).filePath("game");
    QVERIFY(BuildSurveyGame(game, {"Bay", "Crater"}));
    SaveGameDirectory(game);
    m_main = std::make_unique<MainWindow>();
    m_main->load();
    MainWindow *main = m_main.get();
    main->mapList()->setCurrentItem(main->mapList()->findItems("Crater", Qt::MatchExactly).first());
    for (const char *kind : {"mnuMetal", "mnuReclaimM", "mnuReclaimE"})
        action(main, kind)->setChecked(false);
    action(main, "mnuStart")->trigger();
    const QImage ventsOnly = PictureImage(main->picture()).copy();
    QVERIFY(legendText(main, "Metal Patches") == "Metal Patches");

    for (const char *kind : {"mnuMetal", "mnuReclaimM", "mnuReclaimE"})
        action(main, kind)->setChecked(true);
    action(main, "mnuALL")->trigger();
    QCOMPARE(main->selectedMapName(), QStringLiteral("Crater"));
    const std::optional<StoredResult> stored = ReadStoredResult("Crater");
    QVERIFY(stored);
    PictureRecord record;
    DecodeTGA({reinterpret_cast<const uint8_t *>(stored->picture.constData()), size_t(stored->picture.size())}, record);
    const QImage everything = PictureImage(record).copy();
    QVERIFY(everything != ventsOnly);
    QCOMPARE(PictureImage(main->picture()), everything);
    QVERIFY(legendText(main, "Metal Patches").startsWith("Metal Patches: "));
}

QTEST_MAIN(SurveyExtrasWindowTest)
#include "SurveyExtrasWindowTest.moc"
using namespace prospectra;

