// The main window and the game-directory windows on installations built for each test: start-up and the
// map list, the outside archives, the not-found and change-path flows, layout and scroll bars.
#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"
#include "tests/common/QtGameFiles.h"
#include "frontend/FactsPane.h"
#include "frontend/LegendFrame.h"
#include "frontend/PictureBox.h"
#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "frontend/ChangePathDialog.h"
#include "frontend/MainWindow.h"
#include "frontend/NotFoundDialog.h"
#include "frontend/survey/SurveyTotals.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/startpositions/StartPositions.h"
#include "frontend/pictures/DrawPicture.h"
#include "tests/common/OwnHome.h"
#include "maps/TNTWriter.h"
#include "tagen/Installation.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace prospectra;

namespace {

// The menu items keep the form program's names as object names.
QAction *action(QWidget *main, const char *name)
{
    return main->findChild<QAction *>(QLatin1String(name));
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList namesIn(const QString &directory)
{
    return QDir(directory).entryList(QDir::Files, QDir::Name);
}

// A control's place in the window's client area, however deep it sits in the scroll area.
QRect place(const MainWindow *main, const char *name)
{
    const auto *widget = main->findChild<QWidget *>(QLatin1String(name));
    return widget ? QRect(widget->mapTo(main->centralWidget(), QPoint(0, 0)), widget->size()) : QRect();
}

// Where the legend's texts overlap each other or leave the outline, one line per fault.
QStringList legendFaults(const LegendFrame *legend)
{
    QStringList faults;
    const QRect inside = legend->outline().adjusted(1, 1, -1, -1);
    const QList<QWidget *> parts = legend->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *part : parts) {
        if (!inside.contains(part->geometry()))
            faults << part->objectName() + " leaves the outline";
        for (const QWidget *other : parts)
            if (other < part && other->geometry().intersects(part->geometry()))
                faults << part->objectName() + " over " + other->objectName();
    }
    return faults;
}

// An .ota header with every fact a player looks for.
const QByteArray kFullOta = "[GlobalHeader]\r\n{\r\n\tmissionname=Lake;\r\n"
                            "\tmissiondescription=Two islands in a lake, metal on the shores.;\r\n"
                            "\tplanet=Green Planet;\r\n\tnumplayers=2, 4;\r\n\tsize=8 x 4;\r\n\ttidalstrength=20;\r\n"
                            "\tsolarstrength=15;\r\n\tminwindspeed=500;\r\n\tmaxwindspeed=3000;\r\n\tgravity=112;\r\n"
                            "\tlavaworld=0;\r\n\twaterdoesdamage=1;\r\n\twaterdamage=30;\r\n\tmaxunits=500;\r\n}\r\n";

// A map's .ota giving its players and that many start positions, 16 cells apart along a row.
QByteArray playersOta(int players)
{
    QByteArray specials;
    for (int n = 1; n <= players; ++n)
        specials += "[special" + QByteArray::number(n) + "]\n{\nspecialwhat=StartPos" + QByteArray::number(n) +
                    ";\nXPos=" + QByteArray::number(n * 256) + ";\nZPos=512;\n}\n";
    return "[GlobalHeader]\n{\nnumplayers=" + QByteArray::number(players) + ";\n[Schema 0]\n{\n[specials]\n{\n" +
           specials + "}\n}\n}\n";
}

// A 64 x 64 map at sea level 50: land of height 100 split by a channel of height 10 in columns 24 to 29.
QByteArray channelTnt()
{
    prospectra::TNTContents map;
    map.width = 64;
    map.height = 64;
    map.seaLevel = 50;
    map.tileGraphics = {prospectra::uniformTile(0)};
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            map.heights.push_back(x >= 24 && x < 30 ? 10 : 100);
            map.cellFeatures.push_back(prospectra::TNTContents::kNoFeature);
        }
    const std::vector<uint8_t> bytes = prospectra::writeTNT(map);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// Three start positions at cells (16, 32), (32, 32) and (48, 32), for games of 2 players.
QByteArray channelOta()
{
    return playersOta(3).replace("numplayers=3", "numplayers=2");
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QSize>)

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void legendNotesThatNoDefinitionsWereFound();
    void startUpListsTheMapsOfEveryArchive();
    void factEntries_data();
    void factEntries();
    void factsPaneShowsTheSelectedMap();
    void looseRevisionBeforeTheArchivedCopy();
    void landFollowsThePlayerCount();
    void outsideArchivesHiddenWhileRunning_data();
    void outsideArchivesHiddenWhileRunning();
    void notFoundFlow();
    void notFoundCancelEndsTheProgram();
    void changePathRebuildsTheListAndGivesBackEveryDirectory();
    void resultsKeptPerGameFolder();
    void noMapsSaysWhereItLooked_data();
    void noMapsSaysWhereItLooked();
    void galleryFolderMayBeNew();
    void windowAndLayout();
    void layout_data();
    void layout();
    void scrollBars_data();
    void scrollBars();
    void legendWrapsInsteadOfWidening();
    void terrainInColourIsRemembered();
    void movementClassFollowsTheChoice();

private:
    QString makeGame(const QString &name);
    MainWindow *loadMain();
    // Opens the change-path window from the Options menu and hands it to act, which must close it.
    void changePath(MainWindow *main, const std::function<void(ChangePathDialog *)> &act);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
    std::unique_ptr<MainWindow> m_main;
    QStringList m_messages;
    QList<int> m_ends;
    QString m_chosenFolder;
};

void WindowTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("config")) && root.mkpath(QStringLiteral("bin")));
    m_home.reset();
    m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
    SetProgramDirectory(root.filePath(QStringLiteral("bin")));
    m_messages.clear();
    m_ends.clear();
    m_chosenFolder.clear();
    SetMessageHook([this](QWidget *, const MessageRequest &request) { m_messages << request.text; });
    SetProgramEndHook([this](int status) { m_ends << status; });
    SetFolderHook([this](QWidget *, const QString &) { return m_chosenFolder; });
}

void WindowTest::cleanup()
{
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMessageHook({});
    SetProgramEndHook({});
    SetFolderHook({});
    SetClosingSteps({});
    m_root.reset();
}

QString WindowTest::makeGame(const QString &name)
{
    const QString game = QDir(m_root->path()).filePath(name);
    QDir().mkpath(game);
    return game;
}

MainWindow *WindowTest::loadMain()
{
    m_main = std::make_unique<MainWindow>();
    m_main->load();
    return m_main.get();
}

void WindowTest::changePath(MainWindow *main, const std::function<void(ChangePathDialog *)> &act)
{
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<ChangePathDialog *>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (dialog)
            act(dialog);
    });
    action(main, "mnuInstall")->trigger();
    QVERIFY(opened);
}

void WindowTest::startUpListsTheMapsOfEveryArchive()
{
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchive(game + "/A.hpi", {"Maps\\Alpha.TNT", "Maps\\beta.tnt", "Maps\\readme.txt"}));
    QVERIFY(WriteArchive(game + "/B.ufo", {"Maps\\Alpha.TNT", "Maps\\charlie.tnt", "features\\x.tdf"}));
    QVERIFY(WriteArchive(game + "/C.GP3", {"maps\\Delta.tnt"}));
    QVERIFY(WriteArchive(game + "/D.ccx", {"Maps\\Echo.tnt"}));
    QVERIFY(WriteArchive(game + "/E.hpi", {"features\\y.tdf"}));
    QVERIFY(WriteBytes(game + "/junk.hpi", "no archive at all"));
    SaveGameDirectory(game);
    const QString program = ProgramDirectory();
    QVERIFY(QDir(program).mkpath(QStringLiteral("Archive")));
    QVERIFY(WriteBytes(program + "/left.TGA", "x") && WriteBytes(program + "/Archive/kept.tga", "x"));

    MainWindow *main = loadMain();
    QVERIFY(main->isVisible());
    QCOMPARE(entries(main->mapList()), (QStringList{"Alpha", "Alpha", "beta", "charlie", "Delta"}));
    QCOMPARE(main->mapList()->currentRow(), 0);
    QCOMPARE(main->mapList()->selectedItems().size(), 1);
    QCOMPARE(m_messages, QStringList{"Error opening " + game + "/junk.hpi"});
    QCOMPARE(main->titleLabel()->text(), QStringLiteral("Maps Analysis"));
    QVERIFY(!QFile::exists(program + "/left.TGA"));
    QVERIFY(QFile::exists(program + "/Archive/kept.tga"));
}

void WindowTest::outsideArchivesHiddenWhileRunning_data()
{
    QTest::addColumn<QStringList>("outside");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("whileRunning");
    QTest::newRow("second only") << QStringList{"Tamechpi2000.hpi"} << QStringList{"Alpha", "Tame"}
                                 << QStringList{"A.hpi", "Tamechpi2000.hpi"};
    QTest::newRow("both") << QStringList{"TAMEChpi2000b.hpi", "Tamechpi2000.hpi"} << QStringList{"Alpha"}
                          << QStringList{"A.hpi", "TAMEChpi2000b.tmp", "Tamechpi2000.tmp"};
}

void WindowTest::outsideArchivesHiddenWhileRunning()
{
    QFETCH(QStringList, outside);
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchive(game + "/A.hpi", {"Maps\\Alpha.tnt"}));
    for (const QString &name : outside)
        QVERIFY(WriteArchive(game + "/" + name, {"Maps\\" + QFileInfo(name).baseName().replace("chpi2000", "") + ".tnt"}));
    SaveGameDirectory(game);

    MainWindow *main = loadMain();
    QTEST(entries(main->mapList()), "listed");
    QTEST(namesIn(game), "whileRunning");
    QVERIFY(main->close());
    QCOMPARE(m_ends, QList<int>{0});
    QCOMPARE(namesIn(game), QStringList{"A.hpi"} + outside);
}

void WindowTest::notFoundFlow()
{
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchive(game + "/A.hpi", {"Maps\\Alpha.tnt"}));

    MainWindow *main = loadMain();
    QPointer<NotFoundDialog> first = main->notFoundDialog();
    QVERIFY(first && first->isVisible());
    QVERIFY(!main->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Total Annihilation not found"));
    // The window's first size, grown downwards as far as its texts need (the text-fit test checks them).
    QCOMPARE(first->width(), 318);
    QVERIFY(first->height() >= 157);
    QVERIFY(first->pathEdit()->text().isEmpty());

    // OK without a choice stores an empty text: the directory is still unknown.
    first->okButton()->click();
    QPointer<NotFoundDialog> second = main->notFoundDialog();
    QVERIFY(second && second != first && second->isVisible());
    QVERIFY(!main->isVisible());
    QCOMPARE(main->mapList()->count(), 0);

    // A cancelled browse leaves the box alone; a chosen folder fills it.
    second->browseButton()->click();
    QVERIFY(second->pathEdit()->text().isEmpty());
    m_chosenFolder = game;
    second->browseButton()->click();
    QCOMPARE(second->pathEdit()->text(), game);
    second->okButton()->click();
    QVERIFY(!second || !second->isVisible());
    QVERIFY(main->isVisible());
    QCOMPARE(QueryGameDirectory(), game);
    QCOMPARE(entries(main->mapList()), QStringList{"Alpha"});
    QVERIFY(m_ends.isEmpty());
}

void WindowTest::notFoundCancelEndsTheProgram()
{
    const QString earlier = makeGame(QStringLiteral("earlier"));
    QVERIFY(WriteArchive(earlier + "/TAMEChpi2000b.hpi", {}));
    QVERIFY(WriteArchive(earlier + "/Tamechpi2000.hpi", {}));
    SaveGameDirectory(earlier);
    MainWindow *main = loadMain();
    QCOMPARE(namesIn(earlier), (QStringList{"TAMEChpi2000b.tmp", "Tamechpi2000.tmp"}));

    // A change of directory that leads nowhere hands over to the not-found window; its Cancel still
    // gives the earlier directory its archives back.
    changePath(main, [](ChangePathDialog *change) { change->okButton()->click(); });
    QVERIFY(!main->isVisible());
    QVERIFY(main->notFoundDialog());
    main->notFoundDialog()->cancelButton()->click();
    QCOMPARE(m_ends, QList<int>{0});
    QCOMPARE(namesIn(earlier), (QStringList{"TAMEChpi2000b.hpi", "Tamechpi2000.hpi"}));
}

void WindowTest::changePathRebuildsTheListAndGivesBackEveryDirectory()
{
    const QString first = makeGame(QStringLiteral("first"));
    const QString second = makeGame(QStringLiteral("second"));
    for (const QString &game : {first, second}) {
        QVERIFY(WriteArchive(game + "/TAMEChpi2000b.hpi", {"Maps\\Hidden.tnt"}));
        QVERIFY(WriteArchive(game + "/Tamechpi2000.hpi", {"Maps\\Hidden.tnt"}));
    }
    QVERIFY(WriteArchive(first + "/A.hpi", {"Maps\\Alpha.tnt"}));
    QVERIFY(WriteArchive(second + "/B.hpi", {"Maps\\Zulu.tnt", "Maps\\Bravo.tnt"}));
    SaveGameDirectory(first);
    MainWindow *main = loadMain();
    QCOMPARE(entries(main->mapList()), QStringList{"Alpha"});

    m_chosenFolder = second;
    changePath(main, [](ChangePathDialog *cancelled) {
        QCOMPARE(cancelled->windowTitle(), QStringLiteral("Chaging your TA installation path"));
        QCOMPARE(cancelled->width(), 318);
        QVERIFY(cancelled->height() >= 103);
        cancelled->browseButton()->click();
        cancelled->cancelButton()->click();
    });
    QCOMPARE(QueryGameDirectory(), first);
    QCOMPARE(entries(main->mapList()), QStringList{"Alpha"});
    changePath(main, [](ChangePathDialog *change) {
        QVERIFY(change->pathEdit()->text().isEmpty());
        change->browseButton()->click();
        change->okButton()->click();
    });
    QCOMPARE(QueryGameDirectory(), second);
    QCOMPARE(entries(main->mapList()), (QStringList{"Bravo", "Zulu"}));
    QCOMPARE(main->mapList()->currentRow(), 0);

    QVERIFY(main->close());
    for (const QString &game : {first, second})
        QVERIFY(namesIn(game).contains("TAMEChpi2000b.hpi") && namesIn(game).contains("Tamechpi2000.hpi"));
}

// Two game folders with a map of one name: each shows its own stored picture, never the other's. The
// first keeps its results in "Archive" itself, as before results were kept apart.
void WindowTest::resultsKeptPerGameFolder()
{
    const QString first = makeGame(QStringLiteral("first"));
    const QString second = makeGame(QStringLiteral("second"));
    for (const QString &game : {first, second})
        QVERIFY(WriteArchive(game + "/A.hpi", {"Maps\\Alpha.tnt"}));
    SaveGameDirectory(first);
    MainWindow *main = loadMain();
    const QString picture = ProgramDirectory() + "/Alpha.tga";
    const auto store = [&](int width) {
        QVERIFY(WriteBytes(picture, TgaPicture(width, 8)));
        StoreSurveyPicture("Alpha", picture);
        QVERIFY(QFile::remove(picture));
        main->showStoredSurvey();
        QVERIFY(main->pictureView()->isVisible());
    };
    store(16);
    const QString archive = ProgramDirectory() + "/Archive";
    QVERIFY(QFile::exists(archive + "/Alpha.hpi"));

    m_chosenFolder = second;
    changePath(main, [](ChangePathDialog *change) {
        change->browseButton()->click();
        change->okButton()->click();
    });
    QCOMPARE(main->selectedMapName(), QStringLiteral("Alpha"));
    QVERIFY(!main->pictureView()->isVisible());
    store(24);
    QCOMPARE(main->picture().Width, 24);
    const QStringList folders = QDir(archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY2(QRegularExpression("^[0-9a-f]{16}$").match(folders[0]).hasMatch(), qPrintable(folders[0]));
    QVERIFY(QFile::exists(archive + "/" + folders[0] + "/Alpha.hpi"));

    // The first folder again, written another way: its own picture.
    m_chosenFolder = second + "/../first/.";
    changePath(main, [](ChangePathDialog *change) {
        change->browseButton()->click();
        change->okButton()->click();
    });
    QVERIFY(main->pictureView()->isVisible());
    QCOMPARE(main->picture().Width, 16);
    QCOMPARE(QDir(archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
}

void WindowTest::noMapsSaysWhereItLooked_data()
{
    QTest::addColumn<QStringList>("archives");
    QTest::addColumn<QString>("why");
    QTest::newRow("an empty folder") << QStringList{} << "archives directly in it, and it holds none.";
    QTest::newRow("archives without maps") << QStringList{"A.hpi", "B.ufo"} << "none of its 2 archives holds one.";
    QTest::newRow("maps only in a kind of archive the list leaves out")
        << QStringList{"C.ccx"} << "archives directly in it, and it holds none.";
}

// A game folder without maps says so in the window, and where the maps were looked for; a folder with
// maps takes the note away.
void WindowTest::noMapsSaysWhereItLooked()
{
    QFETCH(QStringList, archives);
    QFETCH(QString, why);
    const QString game = makeGame(QStringLiteral("game"));
    for (const QString &name : archives)
        QVERIFY(WriteArchive(game + "/" + name, {name.endsWith(".ccx") ? "Maps\\Echo.tnt" : "features\\x.tdf"}));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QCOMPARE(main->mapList()->count(), 0);
    const auto *note = main->findChild<QLabel *>(QStringLiteral("pictureNote"));
    QVERIFY(note && note->isVisible());
    QVERIFY2(note->text().startsWith("No maps were found in " + game + ".\n"), qPrintable(note->text()));
    QVERIFY2(note->text().contains(why), qPrintable(note->text()));
    QVERIFY(!main->pictureView()->isVisible());
    QVERIFY(main->findChild<QWidget *>(QStringLiteral("Picture2"))->rect().contains(note->geometry()));
    action(main, "mnuStart")->trigger();
    QVERIFY(note->isVisible());

    const QString other = makeGame(QStringLiteral("other"));
    QVERIFY(WriteArchive(other + "/A.hpi", {"Maps\\Alpha.tnt"}));
    m_chosenFolder = other;
    changePath(main, [](ChangePathDialog *change) {
        change->browseButton()->click();
        change->okButton()->click();
    });
    QCOMPARE(entries(main->mapList()), QStringList{"Alpha"});
    QVERIFY(!note->isVisible());
}

// "Export gallery…" asks for an empty or new folder: a new name typed into its chooser makes the folder,
// and the gallery goes there.
void WindowTest::galleryFolderMayBeNew()
{
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchive(game + "/A.hpi", {"Maps\\Alpha.tnt"}));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    SetFolderHook({});
    const QString parent = QDir(m_root->path()).filePath(QStringLiteral("galleries"));
    QVERIFY(QDir().mkpath(parent));
    QString refusal;
    bool chooserSeen = false;
    QTimer::singleShot(0, this, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        chooserSeen = true;
        chooser->setDirectory(parent);
        chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("new gallery"));
        // A refusal comes as a message box over the chooser: note it and give up.
        QTimer::singleShot(0, this, [&refusal, chooser] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
                chooser->reject();
            }
        });
        static_cast<QDialog *>(chooser)->accept();
    });
    action(main, "mnuGallery")->trigger();
    QVERIFY(chooserSeen);
    QCOMPARE(refusal, QString());
    QVERIFY(QFile::exists(parent + "/new gallery/index.html"));
    QCOMPARE(m_messages, QStringList{"The gallery of 0 maps is in " + parent + "/new gallery."});
}

void WindowTest::windowAndLayout()
{
    const QString game = makeGame(QStringLiteral("game"));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QCOMPARE(main->windowTitle(), QStringLiteral("Visual Prospectra Beta 1.2"));
    QCOMPARE(main->centralWidget()->size(), QSize(726, 606));
    QCOMPARE(main->mapList()->count(), 0);
    QCOMPARE(main->pictureView()->geometry(), QRect(280, 240, 109, 101));
    QStringList menus;
    for (QAction *top : main->menuBar()->actions()) {
        QStringList items;
        for (QAction *item : top->menu()->actions())
            items << item->objectName() + "=" + item->text();
        menus << top->menu()->objectName() + "=" + top->text() + ": " + items.join(", ");
    }
    QCOMPARE(menus, (QStringList{
                        "mnuAnalyse=Survey: mnuStart=Survey selected map, mnuALL=Survey ALL maps, "
                        "mnuGallery=Export gallery…",
                        "mnuView=View: mnuZoomIn=Zoom In, mnuZoomOut=Zoom Out, mnuActualSize=Actual Size, "
                        "mnuFitToWindow=Fit to Window",
                        "mnuOptions=Options: mnuMetal=Metal Patches, mnuGeos=Geo Vents, mnuReclaimM=Reclaimable Metal, "
                        "mnuReclaimE=Reclaimable Energy, mnuUrban=Urban Map Mode, "
                        "mnuTerrainColour=Terrain in colour, mnuStartPositions=Show start positions, "
                        "mnuTerritories=Show territories, mnuTerritoryKind=Territories, mnuMoveClass=Movement class, "
                        "mnuPlayers=Players, mnuSpots=Show spots, mnuInstall=Change TA install Path",
                        "mnuHelp=Help: mnuGuide=User Guide, mnuAbout=About"}));
    QCOMPARE(action(main, "mnuStart")->shortcut(), QKeySequence(Qt::Key_F5));
    const char *checked[] = {"mnuMetal", "mnuGeos", "mnuReclaimM", "mnuReclaimE"};
    for (const char *name : checked)
        QVERIFY2(action(main, name)->isChecked(), name);
    QVERIFY(!action(main, "mnuUrban")->isChecked());
    action(main, "mnuUrban")->trigger();
    QVERIFY(action(main, "mnuUrban")->isChecked());
    action(main, "mnuGeos")->toggle();
    QVERIFY(!action(main, "mnuGeos")->isChecked());

    // Room given to the window goes to the picture's viewport and the list's height; the rest keeps its size.
    const QRect list = place(main, "DirList");
    const QRect viewport = place(main, "Picture2");
    const QRect legend = place(main, "Legend");
    main->resize(main->width() + 300, main->height() + 200);
    QTRY_COMPARE(main->centralWidget()->size(), QSize(1026, 806));
    QCOMPARE(place(main, "DirList"), list.adjusted(0, 0, 0, 200));
    QCOMPARE(place(main, "Picture2"), viewport.adjusted(0, 0, 300, 200));
    QCOMPARE(place(main, "Legend"), legend.translated(0, 200));
}

void WindowTest::layout_data()
{
    QTest::addColumn<QSize>("client");
    QTest::newRow("first size") << QSize(726, 606);
    QTest::newRow("larger") << QSize(1000, 800);
    QTest::newRow("too narrow") << QSize(200, 800);
    QTest::newRow("too low") << QSize(1000, 90);
    QTest::newRow("too small for anything") << QSize(20, 20);
}

// At every size the controls keep their arrangement and at least the sizes the window was first drawn
// at; a window asked to be smaller than that stays at its smallest.
void WindowTest::layout()
{
    QFETCH(QSize, client);
    const QString game = makeGame(QStringLiteral("game"));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    main->resize(client + QSize(0, main->height() - main->centralWidget()->height()));
    const QSize smallest = main->centralWidget()->minimumSizeHint();
    // The first size is no smaller than the window can be.
    QVERIFY(smallest.width() <= 726 && smallest.height() <= 606);
    const QSize expected = client.expandedTo(smallest);
    QTRY_COMPARE(main->centralWidget()->size(), expected);

    const QRect label1 = place(main, "Label1");
    const QRect list = place(main, "DirList");
    const QRect label2 = place(main, "Label2");
    const QRect viewport = place(main, "Picture2");
    const QRect vScroll = place(main, "VScroll1");
    const QRect hScroll = place(main, "HScroll1");
    const QRect legend = place(main, "Legend");
    // The map list under its label on the left, from the top margin to the bottom one.
    QCOMPARE(label1.topLeft(), QPoint(8, 8));
    QCOMPARE(list.left(), 8);
    QCOMPARE(list.top(), label1.bottom() + 1);
    QCOMPARE(list.width(), 177);
    QVERIFY(list.height() >= 574);
    QVERIFY(list.bottom() < expected.height());
    // On the right: the title, the viewport with its bars beside and under it, then the legend.
    QCOMPARE(label2.top(), 8);
    QVERIFY(label2.left() > list.right());
    QCOMPARE(viewport.left(), label2.left());
    QCOMPARE(viewport.top(), label2.bottom() + 1);
    QVERIFY(viewport.width() >= 509 && viewport.height() >= 509);
    QCOMPARE(vScroll.left(), viewport.right() + 1);
    QCOMPARE(vScroll.top(), viewport.top());
    QCOMPARE(vScroll.height(), viewport.height());
    QCOMPARE(hScroll.top(), viewport.bottom() + 1);
    QCOMPARE(hScroll.left(), viewport.left());
    QCOMPARE(hScroll.width(), viewport.width());
    QVERIFY(vScroll.right() < expected.width());
    QCOMPARE(legend.left(), viewport.left());
    QVERIFY(legend.top() > hScroll.bottom());
    // The legend keeps its height; it is wider only when its texts need it.
    QCOMPARE(legend.height(), 41);
    QVERIFY(legend.width() >= 441);
    QVERIFY(legend.bottom() < expected.height());
}

// The pictures' sizes as overhangs over the viewport: negative where the picture is smaller.
void WindowTest::scrollBars_data()
{
    QTest::addColumn<QSize>("overhang");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("smaller") << QSize(-409, -409) << false << false;
    QTest::newRow("viewport size") << QSize(0, 0) << false << false;
    QTest::newRow("taller") << QSize(-409, 291) << true << false;
    QTest::newRow("wider") << QSize(291, -409) << false << true;
    QTest::newRow("both") << QSize(91, 191) << true << true;
}

void WindowTest::scrollBars()
{
    QFETCH(QSize, overhang);
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchive(game + "/A.hpi", {"Maps\\Big Lake.tnt"}));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    auto *vScroll = main->findChild<QScrollBar *>("VScroll1");
    auto *hScroll = main->findChild<QScrollBar *>("HScroll1");
    const QSize viewport = main->findChild<QWidget *>("Picture2")->size();
    const QSize picture = viewport + overhang;

    const QString path = ProgramDirectory() + "/shown.tga";
    QVERIFY(WriteBytes(path, TgaPicture(picture.width(), picture.height())));
    main->loadPicture(path);
    QCOMPARE(main->titleLabel()->text(), QStringLiteral("Big Lake geological survey"));
    QCOMPARE(main->pictureView()->geometry(), QRect(QPoint(0, 0), picture));
    QVERIFY(main->pictureView()->isVisible());
    QTEST(vScroll->isEnabled(), "vertical");
    QTEST(hScroll->isEnabled(), "horizontal");
    QCOMPARE(vScroll->maximum(), std::max(overhang.height(), 0));
    QCOMPARE(hScroll->maximum(), std::max(overhang.width(), 0));
    QCOMPARE(main->pictureView()->surface().pixelColor(0, 0), QColor(0x40, 0x40, 0x40));

    // Scrolling moves the picture by the bars' values; a new picture starts again at the corner.
    vScroll->setValue(vScroll->maximum());
    hScroll->setValue(hScroll->maximum() / 2);
    QCOMPARE(main->pictureView()->pos(), QPoint(-(hScroll->maximum() / 2), -vScroll->maximum()));
    main->loadPicture(path);
    QCOMPARE(vScroll->value(), 0);
    QCOMPARE(hScroll->value(), 0);
    QCOMPARE(main->pictureView()->pos(), QPoint(0, 0));

    // A window grown around the whole picture has nothing left to scroll.
    main->resize(main->size() + overhang.expandedTo(QSize(0, 0)));
    QTRY_VERIFY(!vScroll->isEnabled() && !hScroll->isEnabled());
    QCOMPARE(vScroll->maximum(), 0);
    QCOMPARE(hScroll->maximum(), 0);
}

// A survey that found no definition of any kind gets a note under the legend's entries that says where
// they were looked for; any definition found, or a kind not surveyed, and the note goes.
void WindowTest::legendNotesThatNoDefinitionsWereFound()
{
    const auto lines = [](int definitions) {
        QByteArray text;
        for (const char *filter : {R"("key":"reclaimable","value":"1","report":"metal")",
                                   R"("key":"indestructible","value":"1","report":"metal")",
                                   R"("key":"category","value":"steamvents","report":"")",
                                   R"("key":"reclaimable","value":"1","report":"energy")"}) {
            text += QByteArray("{") + filter + ",\"definitions\":" + QByteArray::number(definitions) +
                    R"(,"cells":0,"total":0})" + "\n";
            definitions = 0; // only the first kind's count varies
        }
        return text;
    };
    LegendFrame legend;
    legend.resize(441, 41);
    legend.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legend));
    const auto note = [&] { return legend.findChild<QLabel *>(QStringLiteral("No definitions")); };
    QVERIFY(!note());

    legend.showTotals(SurveyTotals::FromLines(lines(0)), QStringLiteral("/games/Total Annihilation"));
    QVERIFY(note() && note()->isVisible());
    QCOMPARE(note()->text(), QStringLiteral("No feature definitions were found for these surveys: they are read from the "
                                            "folder \"features\" of the archives (*.ufo, *.hpi, *.ccx, *.gpf and rev31.gp3) "
                                            "of /games/Total Annihilation."));
    QTRY_VERIFY(legend.minimumHeight() > 41); // the note's rows are the legend's
    QTRY_COMPARE(legendFaults(&legend).join("; "), QString());

    legend.showTotals(SurveyTotals::FromLines(lines(3)), QStringLiteral("/games/Total Annihilation"));
    QVERIFY(!note());
    QByteArray threeKinds = lines(0);
    threeKinds.truncate(threeKinds.lastIndexOf('{'));
    legend.showTotals(SurveyTotals::FromLines(threeKinds), QStringLiteral("/games/Total Annihilation"));
    QVERIFY(!note());
    legend.showTotals(SurveyTotals::FromLines(lines(0)), QStringLiteral("/games/Total Annihilation"));
    legend.showTotals(SurveyTotals(), QStringLiteral("/games/Total Annihilation"));
    QVERIFY(!note());
    QTRY_COMPARE(legend.minimumHeight(), 41);
}

// Totals make the legend's texts long; its entries wrap into more rows, taken from the viewport, and the
// window keeps the size the user gave it and its smallest size.
void WindowTest::legendWrapsInsteadOfWidening()
{
    SaveGameDirectory(makeGame(QStringLiteral("game")));
    MainWindow *main = loadMain();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    auto *legend = main->findChild<LegendFrame *>();
    QVERIFY(legend);
    const QSize first = main->size();
    const QSize smallest = main->minimumSizeHint();
    const QSize smallestClient = main->centralWidget()->minimumSizeHint();
    QCOMPARE(place(main, "Legend").height(), 41);

    legend->showTotals(SurveyTotals::FromLines(
        R"({"key":"reclaimable","value":"1","report":"metal","cells":81300,"total":1234567})" "\n"
        R"({"key":"indestructible","value":"1","report":"metal","cells":24000,"total":7200000})" "\n"
        R"({"key":"category","value":"steamvents","report":"","cells":15,"total":15})" "\n"
        R"({"key":"reclaimable","value":"1","report":"energy","cells":123456,"total":98765432})" "\n"));
    QTest::qWait(50);
    QCOMPARE(main->size(), first);
    QVERIFY(place(main, "Legend").height() > 41);
    QCOMPARE(main->minimumSizeHint(), smallest);
    QCOMPARE(main->centralWidget()->minimumSizeHint(), smallestClient);

    // At every width the legend stays inside the window, under the viewport, its texts apart and inside
    // its outline; a narrower window takes no fewer rows, a wide one needs no more than the first two.
    struct Width {
        int client;
        const char *name;
    };
    int rowsBefore = 0;
    for (const Width &width : {Width{1300, "wide"}, Width{first.width(), "first"}, Width{smallestClient.width(), "smallest"}}) {
        main->resize(width.client, first.height());
        QTRY_COMPARE(main->centralWidget()->width(), width.client);
        QTest::qWait(50);
        const QRect client = main->centralWidget()->rect();
        const QRect legendPlace = place(main, "Legend");
        QVERIFY2(client.contains(legendPlace), width.name);
        QVERIFY2(legendPlace.top() > place(main, "HScroll1").bottom(), width.name);
        QCOMPARE(legendFaults(legend).join("; "), QString());
        const int rows = (legend->height() - 41) / 16 + 2;
        QVERIFY2(rows >= rowsBefore, width.name);
        rowsBefore = rows;
        if (width.client == 1300)
            QCOMPARE(legend->height(), 41);
        else
            QVERIFY2(legend->height() > 41, width.name);
        QCOMPARE(main->centralWidget()->minimumSizeHint(), smallestClient);
    }
}

// The facts as written, "|" between entries, the pane's unbreakable spaces as plain ones.
void WindowTest::factEntries_data()
{
    QTest::addColumn<QByteArray>("ota");
    QTest::addColumn<std::optional<QSize>>("cells");
    QTest::addColumn<QString>("entries");
    QTest::newRow("every fact") << kFullOta << std::optional(QSize(256, 128))
                                << "Description: Two islands in a lake, metal on the shores.|Planet: Green Planet|"
                                   "Players: 2, 4|Size: 8 x 4 (256 × 128 cells)|Wind: 500–3000|Tidal: 20|Solar: 15|"
                                   "Gravity: 112|Lava: no|Water damage: yes (30)|Max units: 500";
    QTest::newRow("missing and empty facts are missing, never made up")
        << QByteArray("[GlobalHeader]\n{\nplanet=Lava;\nmaxwindspeed=2500;\ngravity=;\nlavaworld=1;\n"
                      "waterdoesdamage=0;\n}\n")
        << std::optional<QSize>()
        << "Description: —|Planet: Lava|Players: —|Size: —|Wind: —–2500|Tidal: —|Solar: —|Gravity: —|Lava: yes|"
           "Water damage: no|Max units: —";
    QTest::newRow("a fact is text, never a pattern")
        << QByteArray("[GlobalHeader]\n{\nsize=%2 x %1;\n}\n") << std::optional(QSize(64, 32))
        << "Description: —|Planet: —|Players: —|Size: %2 x %1 (64 × 32 cells)|Wind: —|Tidal: —|Solar: —|"
           "Gravity: —|Lava: —|Water damage: —|Max units: —";
    QTest::newRow("no .ota: only the cells") << QByteArray() << std::optional(QSize(64, 64))
                                             << "Description: —|Planet: —|Players: —|Size: — (64 × 64 cells)|Wind: —|"
                                                "Tidal: —|Solar: —|Gravity: —|Lava: —|Water damage: —|Max units: —";
}

void WindowTest::factEntries()
{
    QFETCH(QByteArray, ota);
    QFETCH(std::optional<QSize>, cells);
    QFETCH(QString, entries);
    const QStringList made = FactEntries(readMapFacts(std::string_view(ota.constData(), size_t(ota.size()))), cells);
    QCOMPARE(made.join('|').replace(QChar::Nbsp, QLatin1Char(' ')), entries);
    // A fact never breaks across lines; the description may.
    for (const QString &entry : made.mid(1))
        QVERIFY2(!entry.contains(QLatin1Char(' ')), qPrintable(entry));
}

// Selecting a map shows its facts under the legend, read from the .ota and the .tnt beside it in the
// archive; their rows come out of the viewport, and the window keeps its size and its smallest size.
void WindowTest::factsPaneShowsTheSelectedMap()
{
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchiveFiles(game + "/A.hpi", {{"maps\\Bare.tnt", TntHeaderStart(64, 32)},
                                               {"maps\\Lake.tnt", TntHeaderStart(256, 128)},
                                               {"maps\\Lake.ota", kFullOta},
                                               {"maps\\Short.tnt", "map"}}));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    FactsPane *facts = main->factsPane();
    const QSize first = main->size();
    const QSize smallest = main->minimumSizeHint();
    const QSize smallestClient = main->centralWidget()->minimumSizeHint();
    const auto select = [main](const char *map) {
        main->mapList()->setCurrentItem(main->mapList()->findItems(map, Qt::MatchExactly).first());
    };
    const auto plain = [facts] { return facts->text().replace(QChar::Nbsp, QLatin1Char(' ')); };

    QCOMPARE(main->selectedMapName(), QStringLiteral("Bare"));
    QVERIFY(facts->isVisible());
    QVERIFY2(plain().contains("Planet: —") && plain().contains("Size: — (64 × 32 cells)"), qPrintable(plain()));
    select("Lake");
    QVERIFY2(plain().startsWith("Description: Two islands in a lake, metal on the shores.\n"), qPrintable(plain()));
    QVERIFY(plain().contains("Size: 8 x 4 (256 × 128 cells) ·  Wind: 500–3000"));
    select("Short");
    QVERIFY2(plain().contains("Size: — ·  Wind: —"), qPrintable(plain()));

    QTest::qWait(50);
    QCOMPARE(main->size(), first);
    QCOMPARE(main->minimumSizeHint(), smallest);
    const QRect pane = place(main, "Facts");
    QVERIFY(pane.top() > place(main, "Legend").bottom());
    QVERIFY(main->centralWidget()->rect().contains(pane));
    QCOMPARE(pane.left(), place(main, "Picture2").left());
    const QLabel *text = facts->findChild<QLabel *>("factsText");
    QVERIFY(facts->rect().contains(text->geometry()));
    QVERIFY(text->height() >= text->heightForWidth(text->width()));

    // A window grown wider needs fewer rows for the facts; an empty game directory hides them.
    main->resize(first.width() + 400, first.height());
    QTRY_VERIFY(facts->height() <= pane.height());
    QCOMPARE(main->centralWidget()->minimumSizeHint(), smallestClient);
    main->mapList()->clear();
    QVERIFY(!facts->isVisible());
}

// A map revised as a loose file beside an older copy in an archive: its facts, the rings over its stored
// picture and its row in the gallery all come from the loose file, the one the console program surveys.
void WindowTest::looseRevisionBeforeTheArchivedCopy()
{
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(QDir(game).mkpath(QStringLiteral("maps")));
    QVERIFY(WriteArchiveFiles(game + "/mappack1.ufo", {{"maps\\Frost Bite.tnt", TntHeaderStart(64, 64)},
                                                      {"maps\\Frost Bite.ota", playersOta(2)}}));
    QVERIFY(WriteBytes(game + "/maps/Frost Bite.ota", playersOta(3)));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    QCOMPARE(main->selectedMapName(), QStringLiteral("Frost Bite"));
    const QString facts = main->factsPane()->text().replace(QChar::Nbsp, QLatin1Char(' '));
    QVERIFY2(facts.contains("Players: 3"), qPrintable(facts));

    const QString picture = ProgramDirectory() + "/Frost Bite.tga";
    QVERIFY(WriteBytes(picture, TgaPicture(64, 64)));
    StoreSurveyPicture("Frost Bite", picture);
    QVERIFY(QFile::remove(picture));
    main->showStoredSurvey();
    QVERIFY(main->pictureView()->isVisible());
    const QImage shown = main->pictureView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bare = PictureImage(main->picture()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, DrawStartRings(bare, {{1, QPoint(16, 32)}, {2, QPoint(32, 32)}, {3, QPoint(48, 32)}}));

    m_chosenFolder = QDir(m_root->path()).filePath(QStringLiteral("gallery"));
    action(main, "mnuGallery")->trigger();
    QFile page(m_chosenFolder + "/index.html");
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The seventh cell of the map's row is its start positions.
    const QStringList rows = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n')).filter("<tr data-map=");
    QCOMPARE(rows.size(), 1);
    const QStringList cells = rows[0].split(QStringLiteral("<td"));
    QVERIFY(cells.size() > 7);
    QVERIFY2(cells[7].startsWith(" class=\"figure\" data-value=\"3\">3</td>"), qPrintable(cells[7]));
}

// The facts give the map's water, heights and islands; Options > Players offers the map's count, whose
// starts the rings then show; territories by land leave the channel that parts the two starts undrawn.
void WindowTest::landFollowsThePlayerCount()
{
    const QString game = makeGame(QStringLiteral("game"));
    QVERIFY(WriteArchiveFiles(game + "/mappack1.ufo",
                              {{"maps\\Channel.tnt", channelTnt()}, {"maps\\Channel.ota", channelOta()}}));
    SaveGameDirectory(game);
    MainWindow *main = loadMain();
    const QString facts = main->factsPane()->text().replace(QChar::Nbsp, QLatin1Char(' '));
    QVERIFY2(facts.contains("Water: 9.4 % ·  Heights: 10–100 ·  Island starts: 1"), qPrintable(facts));

    const QString picture = ProgramDirectory() + "/Channel.tga";
    QVERIFY(WriteBytes(picture, TgaPicture(64, 64)));
    const QString totals = ProgramDirectory() + "/Channel.totals";
    QVERIFY(WriteBytes(totals, R"({"key":"indestructible","value":"1","report":"metal","cells":1,"total":5,)"
                               R"("starts":[],"fairness":null,"spots":[{"x":5.0,"y":5.0,"cells":1,"total":5}]})"));
    StoreSurveyPicture("Channel", picture, totals);
    QVERIFY(QFile::remove(picture));
    main->showStoredSurvey();
    QVERIFY(main->pictureView()->isVisible());
    const auto shown = [main] { return main->pictureView()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage bare = PictureImage(main->picture()).convertToFormat(QImage::Format_RGB32);
    const QList<StartPosition> starts{{1, QPoint(16, 32)}, {2, QPoint(32, 32)}, {3, QPoint(48, 32)}};
    QCOMPARE(shown(), DrawStartRings(bare, starts));

    QStringList offered;
    for (QAction *item : action(main, "mnuPlayers")->menu()->actions())
        offered << item->text() + (item->isChecked() ? "*" : "");
    QCOMPARE(offered, (QStringList{"All starts*", "2 players"}));
    action(main, "mnuPlayers2")->trigger();
    const QImage two = DrawStartRings(bare, starts.first(2));
    QCOMPARE(shown(), two);

    // Straight-line territories part starts 1 and 2 halfway; by land the channel alone parts them.
    action(main, "mnuTerritories")->trigger();
    QVERIFY(shown() != two);
    action(main, "mnuByLand")->trigger();
    QCOMPARE(shown(), two);
    action(main, "mnuPlayers0")->trigger();
    QVERIFY(shown() != DrawStartRings(bare, starts));

    // The spots of the kind chosen in the legend: a ring about the middle of cell (5, 5), nothing elsewhere.
    action(main, "mnuTerritories")->trigger();
    main->findChild<LegendFrame *>()->chooseKind(SurveyKind::MetalPatches);
    const QImage withoutSpots = shown();
    action(main, "mnuSpots")->trigger();
    const QImage withSpots = shown();
    QVERIFY(withSpots.pixel(12, 5) != withoutSpots.pixel(12, 5));
    QCOMPARE(withSpots.copy(20, 0, 44, 64), withoutSpots.copy(20, 0, 44, 64));
}

// Options > Terrain in colour starts off, and keeps its last state from one start of the program to the next.
void WindowTest::terrainInColourIsRemembered()
{
    SaveGameDirectory(makeGame(QStringLiteral("game")));
    MainWindow *main = loadMain();
    QAction *colour = action(main, "mnuTerrainColour");
    QVERIFY(colour->isCheckable());
    QVERIFY(!colour->isChecked());
    QVERIFY(!main->surveyOptions().TerrainInColour);
    colour->trigger();
    QVERIFY(main->surveyOptions().TerrainInColour);

    main = loadMain();
    QVERIFY(action(main, "mnuTerrainColour")->isChecked());
    QVERIFY(main->surveyOptions().TerrainInColour);
    action(main, "mnuTerrainColour")->trigger();
    main = loadMain();
    QVERIFY(!action(main, "mnuTerrainColour")->isChecked());
}

// Options > Movement class offers every land cell and the game's classes. On the demo's escarpment map the
// territories by land, the shares by land in the legend's tooltip and the island starts follow the class
// chosen; the choice is remembered, and a class the file no longer has falls back to every land cell.
void WindowTest::movementClassFollowsTheChoice()
{
    const QString game = makeGame(QStringLiteral("game"));
    prospectra::generateInstallation({std::filesystem::path(game.toStdString()), 1, false});
    SaveGameDirectory(game);
    const QString map = QStringLiteral("Hunter's Ridge");
    // A stored survey of the map whose line gives each of its four starts the same share both ways.
    const QString picture = ProgramDirectory() + "/ridge.tga";
    const QString totals = ProgramDirectory() + "/ridge.totals";
    QByteArray starts;
    for (int n = 1; n <= 4; ++n)
        starts += (n > 1 ? "," : "") + QByteArray(R"({"number":)") + QByteArray::number(n) +
                  R"(,"cells":1,"total":10,"byLand":{"cells":1,"total":10}})";
    QVERIFY(WriteBytes(picture, TgaPicture(192, 192)));
    QVERIFY(WriteBytes(totals, R"({"key":"indestructible","value":"1","report":"metal","cells":4,"total":40,"starts":[)" +
                                   starts + R"(],"fairness":1.000,"fairnessByLand":1.000,"spots":[],"players":[]})"));
    StoreSurveyPicture(map, picture, totals);
    const auto offered = [](MainWindow *main) {
        QStringList items;
        for (QAction *item : action(main, "mnuMoveClass")->menu()->actions())
            items << item->text() + (item->isChecked() ? "*" : "");
        return items;
    };
    struct Shown {
        QImage picture;
        QString shares;
        QString facts;
    };
    // The map's stored survey with its territories by land, as the window shows it.
    const auto show = [&](MainWindow *main) {
        main->mapList()->setCurrentItem(main->mapList()->findItems(map, Qt::MatchExactly).first());
        if (!action(main, "mnuTerritories")->isChecked())
            action(main, "mnuTerritories")->trigger();
        action(main, "mnuByLand")->trigger();
        QLabel *metal = nullptr;
        for (QLabel *label : main->findChild<LegendFrame *>()->findChildren<QLabel *>())
            if (label->text().startsWith(KindLabel(SurveyKind::MetalPatches)))
                metal = label;
        const QString facts = main->factsPane()->text().replace(QChar::Nbsp, QLatin1Char(' '));
        return Shown{main->pictureView()->grab().toImage(), metal ? metal->toolTip() : QString(),
                     facts.mid(facts.indexOf("Island starts"))};
    };

    MainWindow *main = loadMain();
    QCOMPARE(offered(main), (QStringList{"Every land cell*", "KBOTDEMO1", "TANKHEAVY3", "HOVERDEMO3"}));
    const Shown everyCell = show(main);
    QCOMPARE(everyCell.shares, QStringLiteral("Start 1: 25 % straight line, 25 % by land\n"
                                              "Start 2: 25 % straight line, 25 % by land\n"
                                              "Start 3: 25 % straight line, 25 % by land\n"
                                              "Start 4: 25 % straight line, 25 % by land"));
    action(main, "mnuMoveClass_KBOTDEMO1")->trigger();
    const Shown walker = show(main);
    action(main, "mnuMoveClass_TANKHEAVY3")->trigger();
    QCOMPARE(offered(main), (QStringList{"Every land cell", "KBOTDEMO1", "TANKHEAVY3*", "HOVERDEMO3"}));
    const Shown heavy = show(main);
    // The step the heavy class cannot climb parts the land the walker crosses.
    QVERIFY(heavy.picture != everyCell.picture);
    QVERIFY(heavy.picture != walker.picture);
    QVERIFY2(heavy.shares != walker.shares && walker.shares != everyCell.shares, qPrintable(heavy.shares));
    QVERIFY2(heavy.shares.contains("25 % straight line"), qPrintable(heavy.shares));
    QVERIFY2(heavy.facts != walker.facts, qPrintable(heavy.facts));

    main = loadMain();
    QCOMPARE(offered(main), (QStringList{"Every land cell", "KBOTDEMO1", "TANKHEAVY3*", "HOVERDEMO3"}));
    const Shown again = show(main);
    QCOMPARE(again.picture, heavy.picture);
    QCOMPARE(again.shares, heavy.shares);
    QCOMPARE(again.facts, heavy.facts);

    QVERIFY(QDir(game).mkpath(QStringLiteral("gamedata")));
    QVERIFY(WriteBytes(game + "/gamedata/moveinfo.tdf", "[CLASS0]\n{\n  Name = WALKER;\n}\n"));
    main = loadMain();
    QCOMPARE(offered(main), (QStringList{"Every land cell*", "WALKER"}));
    const Shown fallen = show(main);
    QCOMPARE(fallen.picture, everyCell.picture);
    QCOMPARE(fallen.shares, everyCell.shares);
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"

