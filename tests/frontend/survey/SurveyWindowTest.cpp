// Whole surveys through the main window, running the real console program on generated installations:
// the single-map survey, the all-maps survey, stored pictures on selection, cancelling, a script that
// cannot start, and the help and about windows.
#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"
#include "frontend/PictureBox.h"
#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "frontend/ProgressDialog.h"
#include "SurveyGame.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/AboutDialog.h"
#include "frontend/HelpDialog.h"
#include "frontend/MainWindow.h"
#include "frontend/survey/SurveyScriptProcess.h"
#include "frontend/survey/SurveyScript.h"
#include "frontend/survey/SurveyFiles.h"
#include "tests/common/OwnHome.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The menu items keep the form program's names as object names.
QAction *action(QWidget *main, const char *name)
{
    // Searches all children below the window and gives null for an unknown name. Callers use the
    // result at once, so the name must be one that the window has.
    return main->findChild<QAction *>(QLatin1String(name));
}

// One message the program asked to show. The hook set in init adds them in order, so tests can
// check how many came, their order and their wording.
struct Shown {
    QMessageBox::Icon icon;
    QString title, text;
};

// What a progress window showed, one entry per change of its upper (or only) bar and labels.
struct Snapshot {
    QString work;
    // Kept apart from the percent text because the two are rounded differently: for two of three
    // maps the bar stands at 67 and the text says 66%.
    int bar;
    QString percent;
    bool operator==(const Snapshot &) const = default;
};

// A console program that records its process id, leaves a half-written picture and then hangs.
const QByteArray HangingConsole = "#!/bin/sh\necho $$ > console.pid\nprintf half > \"$4\"\nexec sleep 60\n";

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closed before the rights change, so the bytes are on their way to the file, and no handle
    // open for writing hinders the system from running it.
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// An 18-byte header followed by three bytes for each pixel, all of one value. Width and height
// each go into a single header byte, so neither may exceed 255. A 64 by 64 picture has 18 + 12288
// = 12306 bytes.
QByteArray tgaPicture(int width, int height) {
    QByteArray header(18, '\0');
    header[2] = 2;
    header[12] = char(width);
    header[14] = char(height);
    header[16] = 24;
    return header + QByteArray(width * height * 3, char(0x40));
}

// A process that is gone, or a zombie nobody has reaped yet, runs no more.
bool processRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the command name, which stands in parentheses and may itself hold
    // spaces or ")", hence the search from the end. In "123 (sleep) S" the last ")" is at 10, and
    // 10 + 2 is the place of the S.
    return !text.mid(text.lastIndexOf(')') + 2, 1).startsWith('Z');
}

}  // namespace

// With Shown declared, Qt also knows QList<Shown>, which aDamagedArchiveIsReported uses as a
// column.
Q_DECLARE_METATYPE(Shown)

class SurveyWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after every test function, and for each data row anew,
    // so no row sees the files or messages of another.
    void init();
    void cleanup();
    void singleSurveyEndToEnd_data();
    void singleSurveyEndToEnd();
    void leftoversGoBeforeTheScript_data();
    void leftoversGoBeforeTheScript();
    void allMapsSurvey();
    void aFinishedMapsShellEndsBeforeTheNextMap();
    void selectionShowsTheStoredPicture();
    void aDamagedArchiveIsReported_data();
    void aDamagedArchiveIsReported();
    void closingTheProgressWindowCancels_data();
    void closingTheProgressWindowCancels();
    void helpWindow();
    void aboutWindowPlaysItsTuneWhileOpen();
    void helpMenuOpensItsWindows();

private:
    MainWindow *loadMain(const QStringList &maps);
    void setKinds(bool reclaimM, bool metal, bool geos, bool reclaimE);
    // Watches the progress window of that name while a survey runs; act is called on each look.
    void watch(const QString &windowName, std::function<void(QDialog *)> act = {});
    // Asks for the program directory on each call, so it gives the folder of the current test once
    // init has set it.
    QString bin(const QString &name) const { return QDir(ProgramDirectory()).filePath(name); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
    // Owned here and not by the tests: the pointer from loadMain is good until cleanup or the next
    // loadMain.
    std::unique_ptr<MainWindow> m_main;
    QList<Shown> m_shown;
    QList<Snapshot> m_seen;
    QTimer m_watcher;
};

void SurveyWindowTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    QVERIFY(root.mkpath("config") && root.mkpath("bin") && root.mkpath("game"));
    // Assigning alone would build the new home first and destroy the old one afterwards, so
    // whatever the old one does on its way out would come on top of the new one.
    m_home.reset();
    m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
    SetProgramDirectory(root.filePath("bin"));
    // Linked anew for each row, because several tests put a script of their own in the program's
    // place.
    QVERIFY(QFile::link(QStringLiteral(PROSPECTRA_BIN_DIR "/prospectra"), bin("prospectra")));
    m_shown.clear();
    m_seen.clear();
    SetMessageHook([this](QWidget *, const MessageRequest &request) {
        m_shown.append({request.icon, request.title, request.text});
    });
    SetProgramEndHook([](int) {});
}

// Runs after a failed test too, so everything a test may have changed is put back here and not at
// the end of the test. The watcher and the change hook go first, as they reach into the main
// window and the recorded lists; the temporary folder goes last, when no window is left to use it.
void SurveyWindowTest::cleanup() {
    m_watcher.stop();
    m_watcher.disconnect();
    ProgressDialog::SetChangeHook({});
    m_main.reset();
    SetMessageHook({});
    SetProgramEndHook({});
    SetClosingSteps({});
    // Two tests set a shell of their own: one that does not exist and one that lingers.
    SurveyScriptProcess::SetShell(QStringLiteral("/bin/sh"));
    m_root.reset();
}

MainWindow *SurveyWindowTest::loadMain(const QStringList &maps) {
    const QString game = QDir(m_root->path()).filePath("game");
    // QVERIFY holds a plain return and can't be used in a function that returns a value, so a
    // failure here ends the whole test program.
    if (!BuildSurveyGame(game, maps))
        qFatal("cannot build the game");
    // Saved before the window is made and loaded, so the window starts with this game.
    SaveGameDirectory(game);
    m_main = std::make_unique<MainWindow>();
    m_main->load();
    return m_main.get();
}

// Sets all four items, checked or not, so a test does not depend on what the window chose when it
// was loaded.
void SurveyWindowTest::setKinds(bool reclaimM, bool metal, bool geos, bool reclaimE) {
    action(m_main.get(), "mnuReclaimM")->setChecked(reclaimM);
    action(m_main.get(), "mnuMetal")->setChecked(metal);
    action(m_main.get(), "mnuGeos")->setChecked(geos);
    action(m_main.get(), "mnuReclaimE")->setChecked(reclaimE);
}

// Call this before triggering a survey: trigger returns only when the survey has ended, and the
// hook and the timer do their work while it runs. The recorded states are added to m_seen, which
// init empties.
void SurveyWindowTest::watch(const QString &windowName, std::function<void(QDialog *)> act) {
    // Every state the window shows is recorded as it is set, not by looking now and then: a look could
    // miss a state that the survey passes through between two looks.
    ProgressDialog::SetChangeHook([this, windowName](const ProgressDialog &window) {
        // The hook is called for any progress window, so the others are sorted out by name.
        if (window.objectName() != windowName)
            return;
        const Snapshot now{window.findChild<QLabel *>("lblWork")->text(),
                           window.findChild<QProgressBar *>("Progress")->value(),
                           window.findChild<QLabel *>("lblPercent")->text()};
        // Nothing counts until the window shows its first work.
        if ((m_seen.isEmpty() && !now.work.isEmpty()) || (!m_seen.isEmpty() && !(m_seen.last() == now)))
            m_seen.append(now);
    });
    // Drops the act of an earlier call, which would otherwise run beside the new one.
    m_watcher.disconnect();
    if (!act)
        return;
    m_watcher.setInterval(1);
    // The name and act are copied into the connection, because it is used long after this function
    // has returned.
    connect(&m_watcher, &QTimer::timeout, this, [this, windowName, act] {
        // Looked up on each tick and not kept, since the window exists only for part of the time.
        auto *window = m_main->findChild<QDialog *>(windowName);
        if (window && window->isVisible())
            act(window);
    });
    m_watcher.start();
}

void SurveyWindowTest::singleSurveyEndToEnd_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<bool>("allKinds");
    QTest::addColumn<bool>("instantConsole");
    QTest::newRow("all four kinds, a name with a space") << "Big Lake" << true << false;
    // Unless the script quotes this name, the shell would end a string at the ' and put in the
    // value of $HOME.
    QTest::newRow("geo vents, a name with a quote and a dollar sign") << "It's $HOME" << false << false;
    // Every marker and "ok.fin" appear between two timer ticks: the survey still takes them in order.
    QTest::newRow("all four kinds, markers all at once") << "Big Lake" << true << true;
}

void SurveyWindowTest::singleSurveyEndToEnd() {
    QFETCH(QString, map);
    QFETCH(bool, allKinds);
    QFETCH(bool, instantConsole);
    MainWindow *main = loadMain({"Big Lake", "It's $HOME"});
    if (instantConsole) {
        const QString picture = QDir(m_root->path()).filePath("picture.tga");
        QVERIFY(writeFile(picture, tgaPicture(64, 64)));
        // The name is a link to the built console program. Writing without removing it first would
        // go through the link and overwrite the real one.
        QFile::remove(bin("prospectra"));
        // Copies the finished picture to its fourth argument, where the script wants the output,
        // and ends at once.
        QVERIFY(writeFile(bin("prospectra"), "#!/bin/sh\ncat " + ShellQuote(picture).toUtf8() + " > \"$4\"\n", true));
    }
    // A map that is not in the list gives null here, and the next line then reports the wrong
    // selection.
    main->mapList()->setCurrentItem(main->mapList()->findItems(map, Qt::MatchExactly).value(0));
    QCOMPARE(main->selectedMapName(), map);
    // Geo vents are chosen either way, so the survey has four jobs or just this one.
    setKinds(allKinds, allKinds, true, allKinds);
    watch("frmProgress");
    action(main, "mnuStart")->trigger();

    // Labels and percentages in order, each job's label with the share of jobs done before it.
    const QStringList labels = allKinds ? QStringList{"Reclaimable Metal", "Metal Patches", "Geo Vents", "Reclaimable Energy", ""}
                                        : QStringList{"Geo Vents", ""};
    QVERIFY(!m_seen.isEmpty());
    QCOMPARE(m_seen.first(), (Snapshot{labels[0], 0, " 0%"}));
    for (int i = 1; i < m_seen.size(); ++i) {
        const int job = labels.indexOf(m_seen[i].work);
        // Labels may be missing, when jobs finish between two looks, but must never repeat or go
        // back. An unknown label has index -1 and so fails here too.
        QVERIFY2(job > labels.indexOf(m_seen[i - 1].work), qPrintable(m_seen[i].work));
        // The last entry of labels is the empty one and no job, hence the size less one. With four
        // jobs, "Geo Vents" at index 2 gives 2 * 100 / 4 = 50, and the empty label at index 4
        // gives 100.
        QCOMPARE(m_seen[i].bar, job * 100 / (labels.size() - 1));
    }
    QCOMPARE(main->titleLabel()->text(), map + " geological survey");
    QCOMPARE(main->picture().Width, 64);
    QCOMPARE(main->picture().Height, 64);
    QVERIFY(main->pictureView()->isVisibleTo(main));
    QVERIFY(main->surveyMenu()->isEnabled());
    QCOMPARE(ExtractStoredPicture(map), StoredPicture::Extracted);
    // The exact size of an uncompressed 64 by 64 picture, 12306 bytes, shows that the stored copy
    // is whole.
    QCOMPARE(QFileInfo(ViewingCopyPath(map)).size(), 18 + 64 * 64 * 3);
    for (const char *gone : {"0.fin", "1.fin", "2.fin", "3.fin", "ok.fin"})
        QVERIFY2(!QFile::exists(bin(gone)), gone);
    QVERIFY(!QFile::exists(SurveyPicturePath(map)));
    QVERIFY(!QFile::exists(SurveyLogPath()));
    // The script is the one file of the run that stays. Its text must be what the window's options
    // give, plus a line end.
    QCOMPARE(ReadWholeFile(SurveyScriptPath()), SurveyScriptText(map, SurveyJobs(main->surveyOptions())) + "\n");
}

// Markers of an interrupted survey go before the new script is written; the deletion stops at the first
// missing number. A shell that cannot be started ends the survey with a message.
void SurveyWindowTest::leftoversGoBeforeTheScript_data() {
    QTest::addColumn<QStringList>("leftovers");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("markers 0 to 3 and ok.fin") << QStringList{"0.fin", "1.fin", "2.fin", "3.fin", "ok.fin"}
                                               << QStringList{};
    // The deletion counts up from 0 and stops at once, so 1.fin stays, while ok.fin is removed
    // independently of the numbers.
    QTest::newRow("marker 1 without marker 0") << QStringList{"1.fin", "ok.fin"} << QStringList{"1.fin"};
}

void SurveyWindowTest::leftoversGoBeforeTheScript() {
    QFETCH(QStringList, leftovers);
    QFETCH(QStringList, kept);
    MainWindow *main = loadMain({"Lake"});
    for (const QString &name : leftovers)
        QVERIFY(writeFile(bin(name), "OK \n"));
    // With no shell to run the script, nothing can make new markers, so the files found afterwards
    // show only what the preparation did.
    SurveyScriptProcess::SetShell(QDir(m_root->path()).filePath("no-such-shell"));
    action(main, "mnuStart")->trigger();
    for (const QString &name : leftovers)
        QCOMPARE(QFile::exists(bin(name)), kept.contains(name));
    // The script is written before the shell is started, so it is there although the start failed.
    QVERIFY(QFile::exists(SurveyScriptPath()));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QVERIFY(main->surveyMenu()->isEnabled());
    QVERIFY(!main->findChild<QDialog *>("frmProgress"));
}

void SurveyWindowTest::allMapsSurvey() {
    MainWindow *main = loadMain({"Alpha", "Bravo", "Charlie"});
    setKinds(false, true, true, false);
    // Kept to show that a survey of all maps leaves the title of the selected map alone.
    const QString title = main->titleLabel()->text();
    watch("frmProgress2");
    action(main, "mnuALL")->trigger();

    // One entry per map with the share done before it. For two of three, 66.67 is rounded to 67
    // for the bar and cut to 66 for the text. No entry for 100% follows.
    const QList<Snapshot> expected{{"Alpha", 0, " 0%"}, {"Bravo", 33, " 33%"}, {"Charlie", 67, " 66%"}};
    QCOMPARE(m_seen, expected);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QCOMPARE(m_shown[0].title, QString("Wheew!"));
    QCOMPARE(m_shown[0].text, QString("Geological Survey finished!"));
    for (const QString map : {"Alpha", "Bravo", "Charlie"}) {
        // Each map's picture ends up in its own archive, and the loose file is removed after it.
        QVERIFY(QFile::exists(ResultArchivePath(map)));
        QVERIFY(!QFile::exists(SurveyPicturePath(map)));
    }
    QVERIFY(main->mapList()->isEnabled());
    QCOMPARE(main->titleLabel()->text(), title);
    QVERIFY(!QFile::exists(bin("ok.fin")) && !QFile::exists(bin("0.fin")));
    QVERIFY(!QFile::exists(SurveyLogPath()));
}

// The shell reads its script as it goes: one still alive when the next map's script is written
// would run that file's tail, "ok.fin" among it, and end the next map's survey before its console program
// ran. So a map's shell, here one that lingers after its last line, is gone before the next map starts.
void SurveyWindowTest::aFinishedMapsShellEndsBeforeTheNextMap() {
    MainWindow *main = loadMain({"Alpha", "Bravo"});
    setKinds(false, true, false, false);
    const QString shells = QDir(m_root->path()).filePath("shells");
    const QString lingeringShell = QDir(m_root->path()).filePath("lingering-sh");
    // Notes its process id, runs the script it is given as first argument to the end, and then
    // becomes a sleep. exec keeps the process id, so the noted number still names the lingering
    // process.
    QVERIFY(writeFile(lingeringShell, "#!/bin/sh\necho $$ >> " + ShellQuote(shells).toUtf8() +
                                          "\n/bin/sh \"$1\"\nexec sleep 60\n", true));
    SurveyScriptProcess::SetShell(lingeringShell);
    QList<qint64> runningAtNextMap;
    watch("frmProgress2");
    ProgressDialog::SetChangeHook([&](const ProgressDialog &window) {
        // Looks just once, at the first change that shows the second map; the 0 added below makes
        // the list non-empty and so closes this door.
        if (window.findChild<QLabel *>("lblWork")->text() != "Bravo" || !runningAtNextMap.isEmpty())
            return;
        for (const QByteArray &line : ReadWholeFile(shells).toUtf8().split('\n'))
            if (!line.isEmpty() && processRuns(line.toLongLong()))
                runningAtNextMap << line.toLongLong();
        // Tells "looked and found no shell" from "never looked": the first gives a list with a
        // single 0, the second an empty one. A shell still alive would put its id before the 0.
        runningAtNextMap << 0;  // looked
    });
    action(main, "mnuALL")->trigger();
    QCOMPARE(runningAtNextMap, QList<qint64>{0});
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QString("Geological Survey finished!"));
    QVERIFY(QFile::exists(ResultArchivePath("Alpha")) && QFile::exists(ResultArchivePath("Bravo")));
}

void SurveyWindowTest::selectionShowsTheStoredPicture() {
    QVERIFY(QDir(ProgramDirectory()).mkpath("Archive"));
    QVERIFY(writeFile(SurveyPicturePath("Stored"), tgaPicture(5, 3)));
    // Stored before the main window exists, so the picture can only come from the archive and not
    // from a survey in this session.
    StoreSurveyPicture("Stored", SurveyPicturePath("Stored"));
    MainWindow *main = loadMain({"Never", "Stored"});

    main->mapList()->setCurrentRow(1);
    QCOMPARE(main->picture().Width, 5);
    QCOMPARE(main->picture().Height, 3);
    QVERIFY(main->pictureView()->isVisibleTo(main));
    QCOMPARE(main->titleLabel()->text(), QString("Stored geological survey"));
    // The copy taken out of the archive for viewing is deleted once the picture is loaded.
    QVERIFY(!QFile::exists(ViewingCopyPath("Stored")));

    // A map without a stored picture hides the view but leaves the title of the last one shown.
    main->mapList()->setCurrentRow(0);
    QVERIFY(!main->pictureView()->isVisibleTo(main));
    QCOMPARE(main->titleLabel()->text(), QString("Stored geological survey"));
}

// One damaged archive in the game folder stops the console program before it draws anything: each map's
// survey makes no picture, and the user learns which maps failed and why, instead of a silent success.
void SurveyWindowTest::aDamagedArchiveIsReported_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<Shown>>("expected");
    // GAME stands for the game folder, which each test makes anew.
    const QString error = "GAME\\damaged.hpi: Unable to open HPI Archive";
    QTest::newRow("single map") << "mnuStart"
                                << QList<Shown>{{QMessageBox::Critical, "Visual Prospectra",
                                                 "The survey of Lake made no picture.\n" + error}};
    // The message that the survey finished comes first even though both maps failed; the list of
    // failures follows in a second box.
    QTest::newRow("all maps") << "mnuALL"
                              << QList<Shown>{{QMessageBox::Warning, "Wheew!", "Geological Survey finished!"},
                                              {QMessageBox::Critical, "Visual Prospectra",
                                               "These maps made no picture:\nLake: " + error + "\nMountain: " + error}};
}

void SurveyWindowTest::aDamagedArchiveIsReported() {
    QFETCH(QString, command);
    QFETCH(QList<Shown>, expected);
    MainWindow *main = loadMain({"Lake", "Mountain"});
    // The file begins like an archive but holds nothing usable. It is added after loadMain, since
    // that builds the game folder.
    QVERIFY(writeFile(QDir(m_root->path()).filePath("game/damaged.hpi"), "HAPI but not an archive"));
    setKinds(false, true, true, false);
    action(main, qPrintable(command))->trigger();
    // The counts must agree before the loop uses the same index in both lists.
    QCOMPARE(m_shown.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(m_shown[i].icon, expected[i].icon);
        QCOMPARE(m_shown[i].title, expected[i].title);
        QCOMPARE(m_shown[i].text, QString(expected[i].text).replace("GAME", QDir(m_root->path()).filePath("game")));
    }
    QVERIFY(!QFile::exists(ResultArchivePath("Lake")) && !QFile::exists(ResultArchivePath("Mountain")));
    QVERIFY(!QFile::exists(SurveyLogPath()));
    QVERIFY(main->surveyMenu()->isEnabled() && main->mapList()->isEnabled());
}

void SurveyWindowTest::closingTheProgressWindowCancels_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("single map") << "frmProgress";
    QTest::newRow("all maps") << "frmProgress2";
}

void SurveyWindowTest::closingTheProgressWindowCancels() {
    QFETCH(QString, window);
    MainWindow *main = loadMain({"Lake", "Mountain"});
    QFile::remove(bin("prospectra"));
    QVERIFY(writeFile(bin("prospectra"), HangingConsole, true));
    qint64 console = 0;
    watch(window, [this, &console](QDialog *progress) {
        bool ok = false;
        // ok stays false while the file is missing or empty. The window is closed only when the
        // console program is known to run and its half picture exists, so cancelling has both a
        // process to end and a file to remove.
        console = ReadWholeFile(bin("console.pid")).trimmed().toLongLong(&ok);
        if (ok && QFile::exists(SurveyPicturePath("Lake")))
            progress->reject();
    });
    action(main, window == "frmProgress" ? "mnuStart" : "mnuALL")->trigger();
    // Stays 0 if the console program never started, which would make the checks below pass without
    // meaning.
    QVERIFY(console > 0);
    // The process may need a moment to go after the window has closed, so this asks again for up
    // to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(console), 5000);
    QVERIFY(!QFile::exists(SurveyPicturePath("Lake")));
    QVERIFY(!QFile::exists(bin("0.fin")) && !QFile::exists(bin("ok.fin")));
    QVERIFY(!QFile::exists(ResultArchivePath("Lake")) && !QFile::exists(ResultArchivePath("Mountain")));
    QVERIFY(main->surveyMenu()->isEnabled());
    QVERIFY(main->mapList()->isEnabled());
    // Cancelling is the user's own wish, so neither a finish nor a failure is announced.
    QVERIFY(m_shown.isEmpty());
}

void SurveyWindowTest::helpWindow() {
    // Guards against an empty or nearly empty guide, which could be copied and opened all the
    // same.
    QVERIFY(QFileInfo(PROSPECTRA_BIN_DIR "/help.html").size() > 1000);
    // Put in the temporary program directory before the dialog is made, as that is where the
    // program's files are in these tests.
    QVERIFY(QFile::copy(PROSPECTRA_BIN_DIR "/help.html", bin("help.html")));
    HelpDialog help(nullptr);
    QCOMPARE(help.windowTitle(), QString("User guide"));
    QVERIFY(help.browser()->toPlainText().contains("Survey selected map"));
    help.show();
    help.findChild<QPushButton *>("Command1")->click();
    QVERIFY(!help.isVisible());
    QCOMPARE(help.result(), int(QDialog::Accepted));
}

void SurveyWindowTest::aboutWindowPlaysItsTuneWhileOpen() {
    QVERIFY(QFileInfo(QString(PROSPECTRA_BIN_DIR "/") + AboutDialog::PictureFileName()).size() > 0);
    const QString players = QDir(m_root->path()).filePath("players");
    QVERIFY(QDir().mkpath(players));
    QVERIFY(writeFile(players + "/timidity", "#!/bin/sh\nexec sleep 60\n", true));
    QVERIFY(writeFile(bin("Song.mid"), "MThd"));
    const QByteArray path = qgetenv("PATH");
    // With only this folder on the PATH, a player looked up by name is the one made here and not
    // one installed on the machine.
    qputenv("PATH", QFile::encodeName(players));
    // Escape and Return are two ways out of the dialog, and the tune has to stop on both. Each
    // gets a new dialog, so the second also shows that a tune can start again.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        AboutDialog about(nullptr);
        about.show();
        QVERIFY(about.Tune().IsPlaying());
        QTest::keyClick(&about, key);
        QVERIFY(!about.isVisible());
        QVERIFY(!about.Tune().IsPlaying());
    }
    // The environment belongs to the whole test program, so the tests that follow need the old
    // value.
    qputenv("PATH", path);
}

// The Help menu opens both windows modally over the main window; each closes with its OK button.
void SurveyWindowTest::helpMenuOpensItsWindows() {
    MainWindow *main = loadMain({"Lake"});
    for (const QString name : {"frmHelp", "frmCredits"}) {
        QString opened;
        // Set before the trigger, because that call does not return while the modal window is
        // open. The timer fires inside the window's own event loop, notes its name and closes it,
        // which lets trigger return.
        QTimer::singleShot(0, this, [&] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            opened = window ? window->objectName() : QString();
            // With no dialog open there is nothing to click; opened stays empty and the comparison
            // below fails.
            if (window)
                window->findChild<QPushButton *>("Command1")->click();
        });
        action(main, name == "frmHelp" ? "mnuGuide" : "mnuAbout")->trigger();
        QCOMPARE(opened, name);
    }
}

// These tests show real widgets, so they need a full application object, unlike the totals tests.
QTEST_MAIN(SurveyWindowTest)
#include "SurveyWindowTest.moc"
