// Where the front-end works and reads its help files: the program directory while it may be written, the
// user's data folder otherwise; the installed data folder when there is one.
#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"
#include "tests/common/OwnHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Checks which folders the front-end picks by building a small prefix tree in a temporary
// directory and pointing the program directory at it. Qt Test runs init() and cleanup() around
// each data row, and a _data slot feeds the slot of the same name. The folder tests vary what is
// on disk, namely the mode of prefix/bin and the presence of prefix/share/prospectra, then compare
// the returned paths.
class WorkFolderTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder for every test row: the program directory prefix/bin, the data folder data.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("prefix/bin")));
        // Destroys the previous object first; the assignment alone would construct the new one
        // while the old one still existed.
        m_home.reset();
        m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
        SetProgramDirectory(m_root->filePath(QStringLiteral("prefix/bin")));
    }

    void cleanup()
    {
        // Gives the owner full access again after rows that took it away. This must precede
        // m_root.reset(), because programDirectory() reads m_root.
        QFile::setPermissions(programDirectory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetProgramDirectory(QString());
        m_root.reset();
    }

    void workDirectory_data()
    {
        QTest::addColumn<QFile::Permissions>("permissions");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("inProgramDirectory");
        // Mode 0555; adding WriteOwner gives 0755, adding the group and other write bits gives
        // 0577.
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QTest::newRow("writable: the program directory") << (readable | QFile::WriteOwner) << false << true;
        // Root may write anywhere; the bits still decide, so the test holds for every user.
        QTest::newRow("read-only: the user's data folder") << readable << false << false;
        // Mode 0577 catches a check that accepts any write bit: the owner's bit is the one that
        // counts.
        QTest::newRow("writable only by others than the owner")
            << (readable | QFile::WriteGroup | QFile::WriteOther) << false << false;
        // Same mode as the first row, so only the installed folder can change the answer.
        QTest::newRow("writable installation: the user's data folder") << (readable | QFile::WriteOwner) << true
                                                                       << false;
    }

    void workDirectory()
    {
        QFETCH(QFile::Permissions, permissions);
        QFETCH(bool, installed);
        QFETCH(bool, inProgramDirectory);
        if (installed)
            QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("prefix/share/prospectra")));
        QVERIFY(QFile::setPermissions(programDirectory(), permissions));
        const QString expected =
            inProgramDirectory ? programDirectory() : m_root->filePath(QStringLiteral("data/prospectra"));
        // Must run before the checks below, which look at what the call left on disk.
        QCOMPARE(WorkDirectory(), expected);
        QVERIFY(QFileInfo(expected).isDir());
        // Also fails if the user's data folder is created although the program directory was
        // chosen.
        QCOMPARE(QFileInfo::exists(m_root->filePath(QStringLiteral("data"))), !inProgramDirectory);
    }

    void isWritableDirectory()
    {
        QVERIFY(IsWritableDirectory(programDirectory()));
        QVERIFY(!IsWritableDirectory(m_root->filePath(QStringLiteral("missing"))));
        QFile file(m_root->filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file exists and was just written, so only its not being a directory can give false.
        QVERIFY(!IsWritableDirectory(file.fileName()));
    }

    void shareDirectory_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder: beside the program") << false;
        QTest::newRow("installation: the shared data folder") << true;
    }

    void shareDirectory()
    {
        QFETCH(bool, installed);
        const QString share = m_root->filePath(QStringLiteral("prefix/share/prospectra"));
        if (installed)
            QVERIFY(QDir().mkpath(share));
        QCOMPARE(ShareDirectory(), installed ? share : programDirectory());
    }

    void surveyScriptSearchPath_data()
    {
        QTest::addColumn<QString>("inherited");
        QTest::addColumn<QString>("expected");
        // With nothing inherited the result must be the program directory alone, without a
        // trailing colon, since an empty PATH entry means the current directory.
        QTest::newRow("no search path") << QString() << QString();
        QTest::newRow("program folder first") << QStringLiteral("/usr/bin:/bin") << QStringLiteral(":/usr/bin:/bin");
    }

    void surveyScriptSearchPath()
    {
        QFETCH(QString, inherited);
        QFETCH(QString, expected);
        // For the second row this expects <root>/prefix/bin:/usr/bin:/bin.
        QCOMPARE(SurveyScriptSearchPath(inherited), programDirectory() + expected);
    }

private:
    QString programDirectory() const { return m_root->filePath(QStringLiteral("prefix/bin")); }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
};

QTEST_MAIN(WorkFolderTest)
#include "WorkFolderTest.moc"
