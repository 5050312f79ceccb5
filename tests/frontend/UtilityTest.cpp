// The front-end's plain classes: the growable list, the file search, the registry file, the map names
// taken from archives and the main window's layout arithmetic.
#include "Dialogs.h"
#include "Easy_Array.h"
#include "GameDirectory.h"
#include "MainLayout.h"
#include "MapNames.h"
#include "ProgramEnd.h"
#include "Registry.h"
#include "Search_.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

Easy_Array strings(std::initializer_list<const char *> items)
{
    Easy_Array list;
    list.New_Array(QStringLiteral("s"));
    for (const char *item : items)
        list.AddItem(QString::fromUtf8(item));
    return list;
}

QString itemsOf(const Easy_Array &list)
{
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i).toString();
    return items.join(QLatin1Char(','));
}

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class UtilityTest : public QObject {
    Q_OBJECT
private slots:
    void easyArray();
    void easyArrayOutOfBoundsEndsTheProgram();
    void searchByExtension();
    void registryKeepsOtherValuesAndReachesTheLibrary();
    void mapNames_data();
    void mapNames();
    void mapListOrder();
    void layout_data();
    void layout();
    void scrollRanges();
};

void UtilityTest::easyArray()
{
    struct Case {
        const char *what;
        std::function<QVariant()> run;
        QVariant expected;
    };
    auto zab = [] {
        Easy_Array list = strings({"a", "b"});
        list.AddItem(QStringLiteral("z"), 0);
        return list;
    };
    auto integers = [](std::initializer_list<QVariant> items) {
        Easy_Array list;
        list.New_Array(QStringLiteral("i"));
        for (const QVariant &item : items)
            list.AddItem(item);
        return list;
    };
    const Case cases[] = {
        {"new list is empty", [] { return QVariant(strings({}).ListCount()); }, qint16(0)},
        {"List(0) of a new list", [] { return strings({}).List(0); }, QString()},
        {"insert at 0 before appends", [&] { return QVariant(itemsOf(zab())); }, QStringLiteral("z,a,b")},
        {"count after three adds", [&] { return QVariant(zab().ListCount()); }, qint16(3)},
        {"List(ListCount) is the spare", [&] { return zab().List(3); }, QString()},
        {"List beyond the spare", [&] { return zab().List(40); }, QString()},
        {"RemoveItem(1)", [&] { Easy_Array l = zab(); l.RemoveItem(1); return QVariant(itemsOf(l)); },
         QStringLiteral("z,b")},
        {"RemoveItem of the last item", [&] { Easy_Array l = zab(); l.RemoveItem(2); return QVariant(itemsOf(l)); },
         QStringLiteral("z,a")},
        {"text cut at its NUL",
         [] { Easy_Array l = strings({}); l.AddItem(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
              return l.List(0); }, QStringLiteral("ab")},
        {"List_By_Name ignores case", [&] { return zab().List_By_Name(QStringLiteral("Z")); }, QStringLiteral("z")},
        {"List_By_Name of a missing name", [&] { return zab().List_By_Name(QStringLiteral("q")); },
         QStringLiteral("#FIN#")},
        {"Find_Index is case-sensitive", [&] { return QVariant(zab().Find_Index(QStringLiteral("Z"))); }, qint16(0)},
        {"Find_Index finds b", [&] { return QVariant(zab().Find_Index(QStringLiteral("b"))); }, qint16(2)},
        {"Find_Index of \"\" finds the spare", [&] { return QVariant(zab().Find_Index(QString())); }, qint16(3)},
        {"Update replaces", [&] { Easy_Array l = zab(); l.Update(QStringLiteral("y"), 1); return QVariant(itemsOf(l)); },
         QStringLiteral("z,y,b")},
        {"integer found under its Str$ text", [&] { return QVariant(integers({5}).Find_Index(QStringLiteral(" 5"))); },
         qint16(0)},
        {"integer not found under the bare digit",
         [&] { Easy_Array l = integers({7, 5}); return QVariant(l.Find_Index(QStringLiteral("5"))); }, qint16(0)},
        {"negative integer text", [&] { return integers({7, -3}).List_By_Name(QStringLiteral("-3")); }, qint16(-3)},
        {"integer from the leading number of a text",
         [&] { return integers({QStringLiteral("  42abc")}).List(0); }, qint16(42)},
        {"integer halves go to even", [&] { return integers({QStringLiteral("2.5"), 3.5}).List(0); }, qint16(2)},
        {"integer halves go to even, up", [&] { return integers({2.5, 3.5}).List(1); }, qint16(4)},
        {"List of an integer spare", [&] { return integers({1}).List(1); }, qint16(0)},
        {"unknown type counts nothing",
         [] { Easy_Array l; l.New_Array(QStringLiteral("x")); l.AddItem(QStringLiteral("a"));
              return QVariant(l.ListCount()); }, qint16(0)},
        {"unknown type List_By_Name",
         [] { Easy_Array l; l.New_Array(QStringLiteral("x")); return l.List_By_Name(QString()); },
         QStringLiteral("#FIN#")},
        {"Transfer_ListBox clears and copies",
         [&] { Easy_Array target = strings({"old"}); zab().Transfer_ListBox(target); return QVariant(itemsOf(target)); },
         QStringLiteral("z,a,b")},
        {"ADD_Transfer_ListBox appends",
         [&] { Easy_Array target = strings({"old"}); zab().ADD_Transfer_ListBox(target);
               return QVariant(itemsOf(target)); }, QStringLiteral("old,z,a,b")},
        {"Assign copies", [&] { Easy_Array copy = strings({"x", "y", "w", "v"}); copy.Assign(zab());
                                 return QVariant(itemsOf(copy) + QString::number(copy.ListCount())); },
         QStringLiteral("z,a,b3")},
        {"Clear empties", [&] { Easy_Array l = zab(); l.Clear(); return QVariant(l.ListCount()); }, qint16(0)},
    };
    for (const Case &c : cases)
        QVERIFY2(c.run() == c.expected, c.what);
}

void UtilityTest::easyArrayOutOfBoundsEndsTheProgram()
{
    QList<MessageRequest> messages;
    QList<int> ends;
    int closingSteps = 0;
    SetMessageHook([&](QWidget *, const MessageRequest &request) { messages << request; });
    SetProgramEndHook([&](int status) { ends << status; });

    const std::function<void(Easy_Array &)> faults[] = {
        [](Easy_Array &l) { l.AddItem(QStringLiteral("q"), 5); },
        [](Easy_Array &l) { l.AddItem(QStringLiteral("q"), -2); },
        [](Easy_Array &l) { l.RemoveItem(3); },
        [](Easy_Array &l) { l.RemoveItem(-1); },
    };
    for (const auto &fault : faults) {
        messages.clear();
        ends.clear();
        SetClosingSteps([&] { ++closingSteps; });
        Easy_Array list = strings({"a", "b", "c"});
        fault(list);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, QStringLiteral("Array Error"));
        QCOMPARE(messages[0].text, QStringLiteral("Out of bounds Arrays exception!\nThe application will now end."));
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(ends, QList<int>{1});
        QCOMPARE(itemsOf(list), QStringLiteral("a,b,c"));
    }
    QCOMPARE(closingSteps, 4);
    SetMessageHook({});
    SetProgramEndHook({});
}

void UtilityTest::searchByExtension()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("sub/deeper")));
    QVERIFY(dir.mkpath(QStringLiteral("skip.hpi")));
    for (const char *name : {"bhpi", "a.HPI", "c.hpx", "d.ufo", "sub/e.hpi", "sub/deeper/f.Hpi"})
        touch(dir.filePath(QLatin1String(name)));
    const QString base = root.path() + QLatin1Char('/');

    struct Case {
        const char *extension;
        const char *mode;
        QStringList expected;
    };
    const Case cases[] = {
        {"hpi", "", {base + "a.HPI", base + "bhpi"}},
        {"hpi|ufo", "", {base + "a.HPI", base + "bhpi"}},
        {"ufo", "", {base + "d.ufo"}},
        {"hpi", "Rec", {base + "a.HPI", base + "bhpi", base + "sub/e.hpi", base + "sub/deeper/f.Hpi"}},
    };
    for (const Case &c : cases) {
        Search_ search;
        search.TrouveFichier(root.path(), QLatin1String(c.extension), QLatin1String(c.mode));
        QStringList found;
        for (int i = 0; i < search.Files.ListCount(); ++i)
            found << search.Files.List(i).toString();
        QCOMPARE(found, c.expected);
    }
    Search_ missing;
    missing.TrouveFichier(root.filePath(QStringLiteral("absent")), QStringLiteral("hpi"));
    QCOMPARE(missing.Files.ListCount(), qint16(0));
}

void UtilityTest::registryKeepsOtherValuesAndReachesTheLibrary()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = RegistryFilePath();
    QCOMPARE(path, config.path() + QStringLiteral("/prospectra/registry.ini"));
    QCOMPARE(QueryGameDirectory(), QString());

    QVERIFY(QDir().mkpath(config.path() + QStringLiteral("/prospectra")));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nDir=/elsewhere\n" +
                   QByteArray::fromStdString(base::registrySectionLine(
                       base::registryKey(base::kMachineHive, base::kGameKeyPath))) +
                   "\nVersion=3.1\nDir=/old\n\n[Last]\nx=1\n");
    }
    SaveGameDirectory(QStringLiteral("/games/TA Disk"));
    QCOMPARE(QueryGameDirectory(), QStringLiteral("/games/TA Disk"));
    const QString text = readText(path);
    QVERIFY(text.contains(QStringLiteral("Dir=/elsewhere\n")));
    QVERIFY(text.contains(QStringLiteral("Version=3.1\nDir=/games/TA Disk\n")));
    QVERIFY(text.contains(QStringLiteral("[Last]\nx=1\n")));
    QVERIFY(!text.contains(QStringLiteral("/old")));

    // A line break would smuggle further values into the file: such a text is not stored.
    SaveGameDirectory(QStringLiteral("/x\n[Last]\ny=2"));
    QCOMPARE(QueryGameDirectory(), QStringLiteral("/games/TA Disk"));

    SaveGameDirectory(QString());
    QCOMPARE(QueryGameDirectory(), QString());
    qunsetenv("XDG_CONFIG_HOME");
}

void UtilityTest::mapNames_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("name");
    QTest::newRow("upper-case extension") << QByteArray("Alpha.TNT") << "Alpha";
    QTest::newRow("lower-case extension") << QByteArray("beta.tnt") << "beta";
    QTest::newRow("mixed case, spaces") << QByteArray("Big Lake.Tnt") << "Big Lake";
    QTest::newRow("other file") << QByteArray("readme.txt") << "";
    QTest::newRow("extension only") << QByteArray(".tnt") << "";
    QTest::newRow("no dot before TNT") << QByteArray("mapTNT") << "";
    QTest::newRow("slash") << QByteArray("../x.tnt") << "";
    QTest::newRow("backslash") << QByteArray("a\\b.tnt") << "";
    QTest::newRow("two dots") << QByteArray("a..b.tnt") << "";
    QTest::newRow("control character") << QByteArray("a\nb.tnt") << "";
    QTest::newRow("delete character") << QByteArray("a\x7f.tnt") << "";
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
        list.insert(SortedInsertPosition(list.size(), [&](int i) { return list[i]; }, text), text);
    }
    QCOMPARE(list, (QStringList{"Alpha", "alpha", "Alpha", "beta", "Beta", "charlie"}));
}

void UtilityTest::layout_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("dirList");
    QTest::addColumn<QRect>("picture2");
    QTest::addColumn<QRect>("vScroll");
    QTest::addColumn<QRect>("hScroll");
    QTest::addColumn<QRect>("legend");
    QTest::addColumn<bool>("complete");
    QTest::newRow("first size") << QSize(726, 606) << QRect(8, 24, 177, 574) << QRect(192, 24, 509, 509)
                                << QRect(704, 24, 17, 509) << QRect(192, 536, 509, 17) << QRect(192, 560, 441, 41) << true;
    QTest::newRow("larger") << QSize(1000, 800) << QRect(8, 24, 177, 768) << QRect(192, 24, 783, 703)
                            << QRect(978, 24, 17, 703) << QRect(192, 730, 783, 17) << QRect(192, 754, 441, 41) << true;
    QTest::newRow("too narrow: after the list") << QSize(200, 800) << QRect(8, 24, 177, 768)
                                                << QRect(192, 24, 509, 509) << QRect(704, 24, 17, 508)
                                                << QRect(192, 536, 510, 17) << QRect(192, 560, 441, 41) << false;
    QTest::newRow("too low for the view") << QSize(1000, 90) << QRect(8, 24, 177, 58) << QRect(192, 24, 783, 509)
                                          << QRect(978, 24, 17, 508) << QRect(192, 536, 510, 17)
                                          << QRect(192, 560, 441, 41) << false;
    QTest::newRow("too low for anything") << QSize(1000, 20) << QRect(8, 24, 177, 574) << QRect(192, 24, 509, 509)
                                          << QRect(704, 24, 17, 508) << QRect(192, 536, 510, 17)
                                          << QRect(192, 560, 441, 41) << false;
}

void UtilityTest::layout()
{
    QFETCH(QSize, client);
    MainGeometry geometry;
    QTEST(LayOutMain(geometry, client.width(), client.height()), "complete");
    QTEST(geometry.DirList, "dirList");
    QTEST(geometry.Picture2, "picture2");
    QTEST(geometry.VScroll1, "vScroll");
    QTEST(geometry.HScroll1, "hScroll");
    QTEST(geometry.Legend, "legend");
}

void UtilityTest::scrollRanges()
{
    QCOMPARE(ScrollRangeFor(100, 509).enabled, false);
    QCOMPARE(ScrollRangeFor(100, 509).maximum, 0);
    QCOMPARE(ScrollRangeFor(509, 509).enabled, false);
    QCOMPARE(ScrollRangeFor(510, 509).enabled, true);
    QCOMPARE(ScrollRangeFor(510, 509).maximum, 1);
    QCOMPARE(ScrollRangeFor(40000, 100).maximum, 32767);
}

QTEST_MAIN(UtilityTest)
#include "UtilityTest.moc"
