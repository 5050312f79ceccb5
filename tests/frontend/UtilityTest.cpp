// The front-end's plain classes: the file search, the registry file, the map names taken from archives
// and the note shown when there are none.
#include "frontend/Dialogs.h"
#include "frontend/FindFiles.h"
#include "frontend/GameDirectory.h"
#include "frontend/MapNames.h"
#include "frontend/ProgramEnd.h"
#include "frontend/RegistryWriter.h"
#include "frontend/scan/ArchiveScan.h"
#include "tests/common/OwnHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Makes an empty file, whose folder must already exist. A failed open marks the running test as
// failed, but QVERIFY returns from this helper alone and the caller goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A file that cannot be opened reads as an empty text, so a check that something is absent proves
// nothing until another has found expected text.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// QtTest runs the private slots as tests in the order declared. A slot ending in _data is not a
// test itself: it fills the rows for which the slot of the same name without that ending is run.
class UtilityTest : public QObject {
    Q_OBJECT
private slots:
    void searchByExtension();
    void registryKeepsOtherValuesAndReachesTheLibrary();
    void mapNames_data();
    void mapNames();
    void mapListOrder();
    void noMapsText_data();
    void noMapsText();
};

void UtilityTest::searchByExtension()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("sub/deeper")));
    // A folder whose name ends like an archive: it is missing from the "hpi" result below, since
    // the search returns files.
    QVERIFY(dir.mkpath(QStringLiteral("skip.hpi")));
    // "bhpi" has no dot and is still expected for "hpi", so the end of the name is what counts.
    // The files under "sub" match too but are not expected: the search stays in the folder it is
    // given.
    for (const char *name : {"bhpi", "a.HPI", "c.hpx", "d.ufo", "sub/e.hpi", "sub/deeper/f.Hpi"})
        touch(dir.filePath(QLatin1String(name)));
    const QString base = root.path() + QLatin1Char('/');

    struct Case {
        const char *extension;
        QStringList expected;
    };
    // Letter case is ignored both ways: "hpi" finds a.HPI and "HPX" finds c.hpx. The lists are
    // compared in order, so a.HPI must come before bhpi although it was created after it.
    const Case cases[] = {
        {"hpi", {base + "a.HPI", base + "bhpi"}},
        {"ufo", {base + "d.ufo"}},
        {"HPX", {base + "c.hpx"}},
    };
    for (const Case &c : cases)
        QCOMPARE(findFiles(root.path(), QLatin1String(c.extension)), c.expected);
    QCOMPARE(findFiles(root.filePath(QStringLiteral("absent")), QStringLiteral("hpi")), QStringList());
}

void UtilityTest::registryKeepsOtherValuesAndReachesTheLibrary()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    // A home of its own: with nothing recorded, the developer's own Wine prefix or Steam must not answer.
    testing_support::OwnHome home(config.path().toStdString());
    const QString path = RegistryFilePath();
    QCOMPARE(path, QString::fromStdString(home.registryFile().string()));
    QCOMPARE(QueryGameDirectory(), QString());

    // QFile creates a missing file but not a missing folder, so the registry file's folder has to
    // be there first.
    QVERIFY(QDir().mkpath(QString::fromStdString(home.registryFile().parent_path().string())));
    {
        // The inner scope closes the file, and so flushes it, before SaveGameDirectory works on
        // it. The section ahead of the game's has a "Dir" of its own, which catches a lookup by
        // value name alone.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nDir=/elsewhere\n" +
                   QByteArray::fromStdString(prospectra::registrySectionLine(
                       prospectra::registryKey(prospectra::kMachineHive, prospectra::kGameKeyPath))) +
                   "\nVersion=3.1\nDir=/old\n\n[Last]\nx=1\n");
    }
    SaveGameDirectory(QStringLiteral("/games/TA Disk"));
    QCOMPARE(QueryGameDirectory(), QStringLiteral("/games/TA Disk"));
    // The new directory must replace the old line in place, right after Version=3.1, with the
    // sections on either side left as they were.
    const QString text = readText(path);
    QVERIFY(text.contains(QStringLiteral("Dir=/elsewhere\n")));
    QVERIFY(text.contains(QStringLiteral("Version=3.1\nDir=/games/TA Disk\n")));
    QVERIFY(text.contains(QStringLiteral("[Last]\nx=1\n")));
    QVERIFY(!text.contains(QStringLiteral("/old")));

    // A line break would smuggle further values into the file: such a text is not stored.
    SaveGameDirectory(QStringLiteral("/x\n[Last]\ny=2"));
    // The refused text leaves the earlier directory standing; it is neither cut at the line break
    // nor stored as empty.
    QCOMPARE(QueryGameDirectory(), QStringLiteral("/games/TA Disk"));

    // Unlike a refused text, an empty one is accepted and makes the directory unknown again.
    SaveGameDirectory(QString());
    QCOMPARE(QueryGameDirectory(), QString());
}

void UtilityTest::mapNames_data()
{
    // The column types and names must match the QFETCH calls in mapNames(). An empty name stands
    // for an entry that is not taken as a map.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("name");
    QTest::newRow("upper-case extension") << QByteArray("Alpha.TNT") << "Alpha";
    QTest::newRow("lower-case extension") << QByteArray("beta.tnt") << "beta";
    QTest::newRow("mixed case, spaces") << QByteArray("Big Lake.Tnt") << "Big Lake";
    QTest::newRow("other file") << QByteArray("readme.txt") << "";
    QTest::newRow("extension only") << QByteArray(".tnt") << "";
    // Here the dot is required, unlike in findFiles(), which accepts "bhpi" for "hpi".
    QTest::newRow("no dot before TNT") << QByteArray("mapTNT") << "";
    QTest::newRow("slash") << QByteArray("../x.tnt") << "";
    QTest::newRow("backslash") << QByteArray("a\\b.tnt") << "";
    QTest::newRow("two dots") << QByteArray("a..b.tnt") << "";
    QTest::newRow("control character") << QByteArray("a\nb.tnt") << "";
    QTest::newRow("delete character") << QByteArray("a\x7f.tnt") << "";
    // The length of 7 keeps the bytes after the NUL; without it the array would end at "a" and the
    // row would test a name with no extension.
    QTest::newRow("NUL inside") << QByteArray("a\0b.tnt", 7) << "";
    QTest::newRow("shell characters stay") << QByteArray("$x'y.tnt") << "$x'y";
}

void UtilityTest::mapNames()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, name);
    QCOMPARE(MapNameOfEntry(entry), name);
}

void UtilityTest::mapListOrder()
{
    QStringList list;
    for (const char *name : {"beta", "Alpha", "charlie", "alpha", "Beta", "Alpha"}) {
        const QString text = QLatin1String(name);
        // Each text goes behind those equal to it but for case, and duplicates stay. With Alpha,
        // beta, charlie listed, "alpha" goes in at 1; "Beta" then goes in at 3, behind "beta", and
        // the second "Alpha" at 2.
        list.insert(SortedInsertPosition(list.size(), [&](int i) { return list[i]; }, text), text);
    }
    QCOMPARE(list, (QStringList{"Alpha", "alpha", "Alpha", "beta", "Beta", "charlie"}));
}

void UtilityTest::noMapsText_data()
{
    QTest::addColumn<QString>("folder");  // under the test's folder; "absent" does not exist
    // The count is handed straight to NoMapsText(); the test puts no archives in the folder.
    QTest::addColumn<int>("archives");
    QTest::addColumn<QString>("why");
    QTest::newRow("no archives") << "game" << 0
                                 << "The maps are listed from the \"Maps\" folder of the .hpi, .ufo and .gp3 archives "
                                    "directly in it, and it holds none.";
    QTest::newRow("one archive") << "game" << 1
                                 << "The maps are listed from the \"Maps\" folder of the .hpi, .ufo and .gp3 archives "
                                    "directly in it; none of its 1 archive holds one.";
    QTest::newRow("several") << "game" << 3 << "The maps are listed from the \"Maps\" folder of the .hpi, .ufo and "
                                               ".gp3 archives directly in it; none of its 3 archives holds one.";
    QTest::newRow("no such folder") << "absent" << 0 << "There is no such folder.";
    // Were the folder's name filled in before the other values, its %1 and %2 could be taken for
    // placeholders and replaced.
    QTest::newRow("a folder name that reads as a pattern") << "100%1 %2" << 0
                                                           << "archives directly in it, and it holds none.";
}

// Which folder held no maps, why, and what to do about it, the folder's name as it is.
void UtilityTest::noMapsText()
{
    QFETCH(QString, folder);
    QFETCH(int, archives);
    QFETCH(QString, why);
    QTemporaryDir root;
    const QString path = root.filePath(folder);
    if (folder != "absent")
        QVERIFY(QDir().mkpath(path));
    const QStringList lines = NoMapsText(path, archives).split('\n');
    // A wrong count ends the test here, before the indexing below could run past the list.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "No maps were found in " + path + ".");
    QVERIFY2(lines[1].endsWith(why), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("Choose the game's folder with Options > Change TA install Path."));
}

// Supplies main(). The .moc file has to be included after the class because a Q_OBJECT class
// defined in a .cpp file has no header for moc's code to include.
QTEST_MAIN(UtilityTest)
#include "UtilityTest.moc"
