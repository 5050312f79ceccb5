// The survey totals: the lines the console runs append, the legend texts made of them, and their place
// in the map's result archive beside the picture, down to a real survey script run by the shell.
#include "frontend/GameDirectory.h"
#include "frontend/FileSystem.h"
#include "SurveyGame.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/survey/SurveyScript.h"
#include "frontend/survey/SurveyFiles.h"
#include "frontend/survey/SurveyTotals.h"
#include "tests/common/OwnHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Opening for write empties a file that already exists. The result is true only when the byte
// count written equals the full size, and the file is closed on return, so callers can read it at
// once.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds one line in the console program's format, line end included, so calls can be joined with
// +. The five values go in by a single arg call, which replaces all places in one pass. Key, value
// and report are not escaped for JSON, so they must be plain text; cells and total are written
// without quotes and so stay JSON numbers.
QByteArray line(const char *key, const char *value, const char *report, qint64 cells, qint64 total) {
    return QStringLiteral(R"({"map":"M.tnt","key":"%1","value":"%2","report":"%3","definitions":2,"cells":%4,"total":%5})")
               .arg(QString::fromUtf8(key), QString::fromUtf8(value), QString::fromUtf8(report), QString::number(cells),
                    QString::number(total))
               .toUtf8() +
           "\n";
}

SurveyOptions everyKind() {
    SurveyOptions options;
    options.Chosen.fill(true);
    return options;
}

// "cells/total" per kind in survey order, "-" for a kind without totals.
QString figures(const SurveyTotals &totals) {
    QStringList parts;
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
        // Of gives an optional, so a kind that was never reported ("-") stays distinct from one
        // reported with nothing found ("0/0").
        const std::optional<KindTotals> &of = totals.Of(row.kind);
        parts << (of ? QStringLiteral("%1/%2").arg(of->cells).arg(of->total) : QStringLiteral("-"));
    }
    return parts.join(' ');
}

}  // namespace

// QtTest passes row values through the Qt meta-type system, so a type needs this to serve as a
// column in addColumn and QFETCH.
Q_DECLARE_METATYPE(SurveyKind)
Q_DECLARE_METATYPE(std::optional<KindTotals>)

class SurveyTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void linesByKind_data();
    void linesByKind();
    void everyScriptFilterHasItsKind();
    void legendText_data();
    void legendText();
    void startsAndFairness_data();
    void startsAndFairness();
    void resultArchiveKeepsTheTotalsBesideThePicture();
    void realSurveyScriptLeavesTotalsForEveryKind();
};

void SurveyTotalsTest::linesByKind_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("figures");
    // "reclaimable" occurs twice with the same value: only the report, metal or energy, tells the
    // two kinds apart.
    const QByteArray four = line("reclaimable", "1", "metal", 7, 34) + line("indestructible", "1", "metal", 24, 7200) +
                            line("category", "steamvents", "", 3, 3) + line("reclaimable", "1", "energy", 7, 60);
    QTest::newRow("all four kinds") << four << "7/34 24/7200 3/3 7/60";
    QTest::newRow("nothing") << QByteArray() << "- - - -";
    // The figures are replaced and not added up: 3/3 followed by 5/5 gives 5/5, not 8/8.
    QTest::newRow("a later run of a kind replaces the earlier")
        << line("category", "steamvents", "", 3, 3) + line("category", "steamvents", "", 5, 5) << "- - 5/5 -";
    // chopped(1) takes off the "\n" that line() adds.
    QTest::newRow("no line end after the last line") << line("category", "steamvents", "", 3, 3).chopped(1)
                                                     << "- - 3/3 -";
    // In order: a key of no kind, steam vents with a report they don't have, cut-off JSON, plain
    // text, an array in place of an object, a value given as a number, cells given as text, and
    // cells with a fraction. The good line stands last, so 4/12 also shows that reading goes on
    // after each bad line.
    QTest::newRow("filters of no kind, broken lines and wrong types are passed over")
        << line("metal", "", "", 9, 9) + line("category", "steamvents", "energy", 1, 1) + "{\"key\":\n" +
               "not json\n[1,2]\n" +
               R"({"key":"reclaimable","value":1,"report":"metal","cells":1,"total":1})" "\n" +
               R"({"key":"reclaimable","value":"1","report":"metal","cells":"7","total":1})" "\n" +
               R"({"key":"reclaimable","value":"1","report":"metal","cells":2.5,"total":1})" "\n" +
               line("indestructible", "1", "metal", 4, 12)
        << "- 4/12 - -";
    // 4000000000 lies above the signed 32-bit limit of 2147483647, so the total must be kept in a
    // wider type.
    QTest::newRow("negative and large totals") << line("reclaimable", "1", "metal", 3, -9) +
                                                      line("reclaimable", "1", "energy", 1, 4000000000)
                                               << "3/-9 - - 1/4000000000";
}

void SurveyTotalsTest::linesByKind() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, figures);
    const SurveyTotals totals = SurveyTotals::FromLines(lines);
    // The leading :: is needed because QFETCH declares a local variable figures that hides the
    // function of that name.
    QCOMPARE(::figures(totals), figures);
    // IsEmpty has to agree with the figures in both directions: true when no kind has totals,
    // false as soon as one has.
    QCOMPARE(totals.IsEmpty(), figures == "- - - -");
}

// The survey script's own arguments, read back as the console program writes them into its line, give the
// kind of the same label.
void SurveyTotalsTest::everyScriptFilterHasItsKind() {
    const QList<SurveyJob> jobs = SurveyJobs(everyKind());
    QCOMPARE(jobs.size(), 4);
    for (const SurveyJob &job : jobs) {
        const QStringList words = job.Arguments.split(' ');
        // Gives the word after an option. An option that is absent, or is the last word, gives an
        // empty text, the same form in which linesByKind writes the report of the steam vents.
        const auto after = [&](const QString &option) {
            const qsizetype at = words.indexOf(option);
            return at < 0 ? QString() : words.value(at + 1);
        };
        // Only the three filter fields matter here; cells and total are any whole numbers that let
        // the line be accepted.
        const QByteArray json = QStringLiteral(R"({"key":"%1","value":"%2","report":"%3","cells":1,"total":2})")
                                    .arg(after("-k"), after("-v"), after("-r"))
                                    .toUtf8();
        const SurveyTotals totals = SurveyTotals::FromLines(json);
        // Counted over all kinds, so that a filter matching no kind fails as surely as one
        // matching two. Without the count, a job whose line was passed over would skip the label
        // check and the test would still pass.
        int kinds = 0;
        for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
            if (!totals.Of(row.kind))
                continue;
            ++kinds;
            QCOMPARE(KindLabel(row.kind), job.Label);
        }
        QCOMPARE(kinds, 1);
    }
}

void SurveyTotalsTest::legendText_data() {
    QTest::addColumn<SurveyKind>("kind");
    QTest::addColumn<std::optional<KindTotals>>("totals");
    QTest::addColumn<QString>("text");
    // The first two members of KindTotals are cells and total; the empty ones after them leave the
    // starts and the fairness unset.
    QTest::newRow("metal patches") << SurveyKind::MetalPatches << std::optional(KindTotals{24, 7200, {}, {}, {}, {}, {}})
                                   << "Metal Patches: 24 spots, 7200 metal";
    // A count of exactly 1 takes the singular, "1 spot"; zero takes the plural, as the row "no geo
    // vent" shows.
    QTest::newRow("one patch") << SurveyKind::MetalPatches << std::optional(KindTotals{1, 75, {}, {}, {}, {}, {}}) << "Metal Patches: 1 spot, 75 metal";
    QTest::newRow("reclaimable metal") << SurveyKind::ReclaimableMetal << std::optional(KindTotals{7, 34, {}, {}, {}, {}, {}})
                                       << "Reclaimable Metal: 7 features, 34 metal";
    QTest::newRow("reclaimable energy") << SurveyKind::ReclaimableEnergy << std::optional(KindTotals{1, 60, {}, {}, {}, {}, {}})
                                        << "Reclaimable Energy: 1 feature, 60 energy";
    // For vents the total repeats the count, so the text leaves it out.
    QTest::newRow("geo vents count only") << SurveyKind::GeoVents << std::optional(KindTotals{3, 3, {}, {}, {}, {}, {}}) << "Geo Vents: 3 vents";
    QTest::newRow("no geo vent") << SurveyKind::GeoVents << std::optional(KindTotals{0, 0, {}, {}, {}, {}, {}}) << "Geo Vents: 0 vents";
    // Without totals the label stands alone, with no colon. The real script test relies on this
    // when it looks for the label followed by ": ".
    QTest::newRow("no totals") << SurveyKind::ReclaimableEnergy << std::optional<KindTotals>() << "Reclaimable Energy";
}

void SurveyTotalsTest::legendText() {
    QFETCH(SurveyKind, kind);
    QFETCH(std::optional<KindTotals>, totals);
    QFETCH(QString, text);
    QCOMPARE(LegendText(kind, totals), text);
    // Without a fairness the legend's text is the same.
    QCOMPARE(LegendTextWithFairness(kind, totals), text);
}

// The metal patches' line with what follows its total: the starts' shares and the fairness, read back as
// "number:cells/total" per start and the legend's text.
void SurveyTotalsTest::startsAndFairness_data() {
    // The tail is put between a comma and the closing brace, so each row must hold at least one
    // complete JSON member and no comma at either end.
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("legend");
    const QString plain = "Metal Patches: 4 spots, 100 metal";
    // The shares add up to the line's own figures, 3 + 1 = 4 cells and 75 + 25 = 100 metal. The
    // fairness is shown with two decimals, so 0.333 becomes 0.33.
    QTest::newRow("two starts")
        << QByteArray(R"("starts":[{"number":1,"x":3,"y":4,"cells":3,"total":75},)"
                      R"({"number":2,"x":60,"y":4,"cells":1,"total":25}],"fairness":0.333)")
        << "1:3/75 2:1/25" << plain + ", fairness 0.33";
    // A fairness written as the whole number 1 counts as well and still gets its decimals. The
    // start numbers may have gaps: 1 and 3 are kept as they are.
    QTest::newRow("even") << QByteArray(R"("starts":[{"number":1,"x":1,"y":1,"cells":2,"total":50},)"
                                        R"({"number":3,"x":9,"y":9,"cells":2,"total":50}],"fairness":1)")
                          << "1:2/50 3:2/50" << plain + ", fairness 1.00";
    QTest::newRow("one start, no fairness")
        << QByteArray(R"("starts":[{"number":1,"x":1,"y":1,"cells":4,"total":100}],"fairness":null)")
        << "1:4/100" << plain;
    QTest::newRow("no starts") << QByteArray(R"("starts":[],"fairness":null)") << "" << plain;
    // A member that is no part of the shares fills the tail, since the text before it ends in a
    // comma and would not be valid JSON with nothing after it.
    QTest::newRow("a line from before shares") << QByteArray(R"("definitions":2)") << "" << plain;
    // One incomplete start drops the whole list, the good start 1 included, but not the fairness,
    // which is read on its own. A fairness of 0 is a value and is shown as 0.00, unlike null.
    QTest::newRow("a start without its total: none of them")
        << QByteArray(R"("starts":[{"number":1,"x":1,"y":1,"cells":4,"total":100},{"number":2,"cells":0}],"fairness":0)")
        << "" << plain + ", fairness 0.00";
    // Start number 11 is refused, and the line's spots and metal still count.
    QTest::newRow("a start numbered out of range")
        << QByteArray(R"("starts":[{"number":11,"x":1,"y":1,"cells":4,"total":100}],"fairness":null)") << "" << plain;
    QTest::newRow("fairness as text") << QByteArray(R"("starts":[],"fairness":"0.5")") << "" << plain;
}

void SurveyTotalsTest::startsAndFairness() {
    QFETCH(QByteArray, tail);
    QFETCH(QString, starts);
    QFETCH(QString, legend);
    const QByteArray json =
        R"({"map":"M.tnt","key":"indestructible","value":"1","report":"metal","cells":4,"total":100,)" + tail + "}";
    const SurveyTotals totals = SurveyTotals::FromLines(json);
    const std::optional<KindTotals> &metal = totals.Of(SurveyKind::MetalPatches);
    // Must come before metal is dereferenced below: a failed QVERIFY leaves the function.
    QVERIFY(metal);
    QStringList read;
    for (const StartTotal &start : metal->starts)
        read << QStringLiteral("%1:%2/%3").arg(start.number).arg(start.cells).arg(start.total);
    QCOMPARE(read.join(' '), starts);
    QCOMPARE(LegendTextWithFairness(SurveyKind::MetalPatches, metal), legend);
}

void SurveyTotalsTest::resultArchiveKeepsTheTotalsBesideThePicture() {
    QTemporaryDir dir;
    // The survey's paths are built from the program directory, so this comes before any of them is
    // asked for.
    SetProgramDirectory(dir.path());
    QVERIFY(QDir(dir.path()).mkpath("Archive"));
    const QString map = QStringLiteral("Lava Run");
    QCOMPARE(ReadStoredTotals(map), std::nullopt);  // no result archive at all

    const QByteArray lines = line("indestructible", "1", "metal", 24, 7200);
    // The bytes are no real picture: storing and extracting must hand them through unchanged
    // without looking into them.
    QVERIFY(writeFile(SurveyPicturePath(map), "a picture"));
    QVERIFY(writeFile(SurveyTotalsPath(map), lines));
    QCOMPARE(SurveyTotalsPath(map), dir.filePath("Lava Run.json"));
    StoreSurveyPicture(map, SurveyPicturePath(map), SurveyTotalsPath(map));
    // The lines come back byte for byte, with their line end, so FromLines can read them straight
    // from the archive.
    QCOMPARE(ReadStoredTotals(map), std::optional(lines));
    QCOMPARE(ExtractStoredPicture(map), StoredPicture::Extracted);
    QCOMPARE(ReadWholeFile(ViewingCopyPath(map)), QString("a picture"));

    // A survey that left no totals (as the original program's) stores the picture alone.
    QVERIFY(QFile::remove(SurveyTotalsPath(map)));
    StoreSurveyPicture(map, SurveyPicturePath(map), SurveyTotalsPath(map));
    // The first call had stored totals under the same map name. Finding none now shows that
    // storing again leaves no old totals beside a newer picture.
    QCOMPARE(ReadStoredTotals(map), std::nullopt);
    QCOMPARE(ExtractStoredPicture(map), StoredPicture::Extracted);
}

// The script of all four kinds, run by the shell with the real console program on a generated game: every
// run appends its line, and the stored totals give every kind.
void SurveyTotalsTest::realSurveyScriptLeavesTotalsForEveryKind() {
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath("config") && dir.mkpath("bin/Archive") && dir.mkpath("game"));
    QVERIFY(BuildSurveyGame(dir.filePath("game"), {"Twin Lakes"}));
    testing_support::OwnHome home(root.path().toStdString());
    SaveGameDirectory(dir.filePath("game"));
    SetProgramDirectory(dir.filePath("bin"));
    // The program directory is a temporary one, so the built console program is linked into it.
    QVERIFY(QFile::link(QStringLiteral(PROSPECTRA_BIN_DIR "/prospectra"), dir.filePath("bin/prospectra")));

    const QString map = QStringLiteral("Twin Lakes");
    QProcess shell;
    shell.setWorkingDirectory(dir.filePath("bin"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The temporary bin goes in front, so a program looked up by name is found there before any
    // installed one.
    environment.insert("PATH", dir.filePath("bin") + ":" + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    // The text is given to the shell with -c, without a script file; the window's own way of
    // running it is tested in SurveyWindowTest.
    shell.start("/bin/sh", {"-c", SurveyScriptText(map, SurveyJobs(everyKind()))});
    // False when the shell did not start or needs more than 120 seconds. The exit code is not
    // looked at; the files left behind are.
    QVERIFY(shell.waitForFinished(120000));
    QVERIFY(QFile::exists(SurveyPicturePath(map)));
    // A missing file has size 0, so this covers both a missing and an empty totals file.
    QCOMPARE(QFile(SurveyTotalsPath(map)).size() > 0, true);

    StoreSurveyPicture(map, SurveyPicturePath(map), SurveyTotalsPath(map));
    const std::optional<QByteArray> stored = ReadStoredTotals(map);
    QVERIFY(stored);
    // One line end per kind: four runs appended to the same file and none overwrote another's
    // line.
    QCOMPARE(stored->count('\n'), 4);
    const SurveyTotals totals = SurveyTotals::FromLines(*stored);
    // The generated maps hold metal deposits, steam vents, rocks and trees.
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
        const SurveyKind kind = row.kind;
        QVERIFY2(totals.Of(kind) && totals.Of(kind)->cells > 0, qPrintable(KindLabel(kind)));
        QVERIFY(LegendText(kind, totals.Of(kind)).startsWith(KindLabel(kind) + ": "));
    }
    // Vents have no metal or energy of their own, so the console program's total for them equals
    // their count.
    QCOMPARE(totals.Of(SurveyKind::GeoVents)->total, totals.Of(SurveyKind::GeoVents)->cells);
}

// No test here opens a window, so a plain core application without a display is enough.
QTEST_GUILESS_MAIN(SurveyTotalsTest)
#include "SurveyTotalsTest.moc"
