// The front-end of an installation whose program folder is read-only: a survey runs the installed console
// program, keeps its picture under $XDG_DATA_HOME/prospectra/Archive, and writes nothing beside the program.
#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"
#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "frontend/MainWindow.h"
#include "tests/common/OwnHome.h"

#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a program to its end; its output goes to the test's log when it fails.
bool runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The child writes straight to this process's own output streams, so nothing is left to read
    // from the QProcess afterwards.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    // The wait has no time limit and gives false when the program could not be started. A crash is
    // told apart by the exit status, because the exit code means nothing then.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Paths are relative to the folder and sorted, since QDirIterator promises no order; two listings
// are equal exactly when the same entries exist. Hidden files and folders count too, but contents
// are not compared.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The execute bits stay so that the folder can be entered and the programs in it started; without
// a write bit an ordinary user cannot create or remove entries there.
const QFile::Permissions ReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::ExeOther;

} // namespace

class InstalledSurveyTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so each starts from a fresh installation, game
    // folder and home. The installation has to be complete before its bin folder loses write
    // permission.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(runToEnd(QStringLiteral(CMAKE_COMMAND_PATH),
                         {"--install", PROSPECTRA_BUILD_DIR, "--prefix", path("prefix")}));
        QVERIFY(runToEnd(QStringLiteral(PROSPECTRA_BIN_DIR "/tagen"), {"--out", path("game"), "--small"}));
        // cleanup() leaves the previous home in place, so it is destroyed here first. With the
        // assignment alone, the new home would be constructed before the old one's destructor ran.
        m_home.reset();
        m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
        SaveGameDirectory(path("game"));
        SetProgramDirectory(path("prefix/bin"));
        QVERIFY(QFile::setPermissions(path("prefix/bin"), ReadOnlyFolder));
        SetProgramEndHook([](int) {});
        // Message texts are collected so that a test can compare them. The function holds this
        // object's address, which is why cleanup() takes it out again.
        SetMessageHook([this](QWidget *, const MessageRequest &request) { m_shown << request.text; });
    }

    // The window goes first, while the hooks and the program directory it was made under are still
    // set.
    void cleanup()
    {
        m_main.reset();
        SetProgramEndHook({});
        SetMessageHook({});
        SetClosingSteps({});
        SetProgramDirectory(QString());
        // Deleting the files in a folder needs write permission on it, so this must precede the
        // removal of the temporary folder, and path() needs m_root as well.
        QFile::setPermissions(path("prefix/bin"), ReadOnlyFolder | QFile::WriteOwner);
        m_root.reset();
    }

    void surveyKeepsItsWorkInTheUsersDataFolder()
    {
        const QStringList installedBefore = filesUnder(path("prefix"));
        m_main = std::make_unique<MainWindow>();
        m_main->load();
        QListWidget *maps = m_main->mapList();
        const QList<QListWidgetItem *> found = maps->findItems(QStringLiteral("Lake Shore"), Qt::MatchExactly);
        // A failed comparison leaves the test here, so first() is never called on an empty list.
        QCOMPARE(found.size(), 1);
        maps->setCurrentItem(found.first());
        for (const char *kind : {"mnuReclaimM", "mnuMetal", "mnuReclaimE"})
            action(kind)->setChecked(false);
        action("mnuGeos")->setChecked(true);
        action("mnuStart")->trigger(); // returns once the survey has ended

        // Checked before the files, so that a survey that fails with a message is reported with
        // its text and not just as a missing picture.
        QCOMPARE(m_shown, QStringList());
        const QString work = path("data/prospectra");
        QVERIFY(QFileInfo(work + "/Archive/Lake Shore.hpi").isFile());
        QVERIFY(QFileInfo(work + "/Profile.bat").isFile());
        QCOMPARE(filesUnder(path("prefix")), installedBefore);
    }

    // The installed program itself, started as a desktop would start it: its work folder appears at start,
    // and ending it leaves nothing beside it.
    void installedProgramPreparesItsWorkFolderOnStart()
    {
        const QStringList installedBefore = filesUnder(path("prefix"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display; the rest of the
        // environment is this process's own.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(m_root->path());
        program.start(path("prefix/bin/visual-prospectra"), {});
        QVERIFY(program.waitForStarted());
        // A started process has not necessarily got as far as making its folder, so this polls for
        // up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path("data/prospectra/Archive")).isDir(), 20000);
        program.terminate();
        // The listing below is taken only after the program has ended, so that files written while
        // closing would be seen too.
        QVERIFY(program.waitForFinished());
        QCOMPARE(filesUnder(path("prefix")), installedBefore);
    }

private:
    // Looks through the window's children by object name and gives null when there is none; m_main
    // must already be set.
    QAction *action(const char *name) const { return m_main->findChild<QAction *>(QLatin1String(name)); }
    QString path(const QString &relative) const { return m_root->filePath(relative); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
    std::unique_ptr<MainWindow> m_main;
    QStringList m_shown;
};

QTEST_MAIN(InstalledSurveyTest)
#include "InstalledSurveyTest.moc"
