// The script text for every kind of survey, the shell quoting of map names, the percentage figures and
// the marker files, without any survey running.
#include "frontend/FileSystem.h"
#include "frontend/survey/SurveyScript.h"
#include "frontend/survey/SurveyFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// TerrainInColour keeps its default here; rows that need it set it on the returned copy.
SurveyOptions allFour(bool urban) {
    SurveyOptions options;
    options.Chosen.fill(true);
    options.Urban = urban;
    return options;
}

QString line(const QString &map, const QString &arguments) {
    return "prospectra -m " + map + ".tnt -o " + map + arguments + " --totals " + map + ".json\n";
}

}  // namespace

// Lets a QVariant carry the options, which is how the data table hands them to QFETCH.
Q_DECLARE_METATYPE(SurveyOptions)

class SurveyScriptTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first and then calls its namesake once for each row it
    // added.
    void scriptText_data();
    void scriptText();
    void urbanModeOnlyTouchesReclaimableMetal();
    void quotedNamesReachTheProgramUnchanged_data();
    void quotedNamesReachTheProgramUnchanged();
    void jobLineArgumentsReachTheProgram_data();
    void jobLineArgumentsReachTheProgram();
    void progressFigures_data();
    void progressFigures();
    void markerFiles();
};

void SurveyScriptTest::scriptText_data() {
    QTest::addColumn<SurveyOptions>("options");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("text");
    // Only the name stands in quotes; the shell joins the suffix after the closing quote to it, so
    // 'Big Lake'.tnt is one word.
    const QString big = "'Big Lake'";
    // Fixes the order of the four jobs. The blank line before the last echo and the missing
    // newline at the end belong to the expected text too.
    QTest::newRow("all four kinds, urban off, a name with a space")
        << allFour(false) << "Big Lake"
        << line(big, ".tga -k reclaimable -v 1 -r metal -c red -n") + "echo ReclaimM >  0.fin\n" +
               line(big, ".tga -k indestructible -v 1 -r metal -c yellow -n") + "echo Metal >  1.fin\n" +
               line(big, ".tga -k category -v steamvents -c blue -n") + "echo Geos >  2.fin\n" +
               line(big, ".tga -k reclaimable -v 1 -r energy -c green -n") + "echo ReclaimE >  3.fin\n" +
               "\necho OK > ok.fin";
    // Markers are numbered by position among the chosen jobs, not by kind: Geo Vents wrote 2.fin
    // with all four chosen and writes 0.fin alone.
    QTest::newRow("only Geo Vents")
        << SurveyOptions::Of({SurveyKind::GeoVents}) << "Lake"
        << line("'Lake'", ".tga -k category -v steamvents -c blue -n") + "echo Geos >  0.fin\n\necho OK > ok.fin";
    // The extra -b 20000 belongs to the metal line; the energy line stays as it is without urban
    // mode.
    QTest::newRow("urban mode with reclaimable metal")
        << SurveyOptions::Of({SurveyKind::ReclaimableMetal, SurveyKind::ReclaimableEnergy}, true) << "Lake"
        << line("'Lake'", ".tga -k reclaimable -v 1 -r metal -c red -n -b 20000") + "echo ReclaimM >  0.fin\n" +
               line("'Lake'", ".tga -k reclaimable -v 1 -r energy -c green -n") + "echo ReclaimE >  1.fin\n" +
               "\necho OK > ok.fin";
    SurveyOptions colour = allFour(true);
    colour.TerrainInColour = true;
    QTest::newRow("terrain in colour: on the first run only, after urban mode")
        << colour << "Lake"
        << line("'Lake'", ".tga -k reclaimable -v 1 -r metal -c red -n -b 20000 --terrain colour") +
               "echo ReclaimM >  0.fin\n" + line("'Lake'", ".tga -k indestructible -v 1 -r metal -c yellow -n") +
               "echo Metal >  1.fin\n" + line("'Lake'", ".tga -k category -v steamvents -c blue -n") +
               "echo Geos >  2.fin\n" + line("'Lake'", ".tga -k reclaimable -v 1 -r energy -c green -n") +
               "echo ReclaimE >  3.fin\n\necho OK > ok.fin";
    // The colour argument follows the first job whatever its kind, so here it lands on the vents
    // line.
    SurveyOptions colourGeos = SurveyOptions::Of({SurveyKind::GeoVents});
    colourGeos.TerrainInColour = true;
    QTest::newRow("terrain in colour with Geo Vents alone")
        << colourGeos << "Lake"
        << line("'Lake'", ".tga -k category -v steamvents -c blue -n --terrain colour") +
               "echo Geos >  0.fin\n\necho OK > ok.fin";
    // A single quote can't be escaped inside single quotes, so the text closes them, adds \' and
    // opens them again. The dollar sign needs nothing, since the shell expands nothing between
    // single quotes.
    QTest::newRow("a quote and a dollar sign")
        << SurveyOptions::Of({SurveyKind::MetalPatches}) << "It's $HOME"
        << line("'It'\\''s $HOME'", ".tga -k indestructible -v 1 -r metal -c yellow -n") +
               "echo Metal >  0.fin\n\necho OK > ok.fin";
}

void SurveyScriptTest::scriptText() {
    QFETCH(SurveyOptions, options);
    QFETCH(QString, map);
    QFETCH(QString, text);
    QCOMPARE(SurveyScriptText(map, SurveyJobs(options)), text);
}

void SurveyScriptTest::urbanModeOnlyTouchesReclaimableMetal() {
    // Leaves out reclaimable metal, the one kind urban mode changes, so the two scripts must match
    // exactly.
    const SurveyOptions withoutMetal =
        SurveyOptions::Of({SurveyKind::MetalPatches, SurveyKind::GeoVents, SurveyKind::ReclaimableEnergy});
    SurveyOptions urban = withoutMetal;
    urban.Urban = true;
    QCOMPARE(SurveyScriptText("M", SurveyJobs(urban)), SurveyScriptText("M", SurveyJobs(withoutMetal)));
    // Urban mode modifies a survey but doesn't count as one: set alone, it leaves no kind chosen.
    const SurveyOptions urbanOnly = SurveyOptions::Of({}, true);
    QVERIFY(!urbanOnly.AnyKind());
    const QStringList labels{"Reclaimable Metal", "Metal Patches", "Geo Vents", "Reclaimable Energy"};
    const QList<SurveyJob> jobs = SurveyJobs(allFour(true));
    QCOMPARE(jobs.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(jobs[i].Label, labels[i]);
}

// The shell itself reads each quoted name back: whatever the name holds, it arrives as one word, as it
// was, and runs nothing.
void SurveyScriptTest::quotedNamesReachTheProgramUnchanged_data() {
    QTest::addColumn<QString>("name");
    for (const char *name : {"Big Lake", "It's", "$HOME", "$(touch pwned)", "`touch pwned`", "back\\slash",
                             "''", "a;b|c&d", "\"quoted\"", "*"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void SurveyScriptTest::quotedNamesReachTheProgramUnchanged() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // printf repeats its format for each argument, so a name split by the shell would show as
    // "[Big][Lake.tnt]" instead of "[Big Lake.tnt]".
    shell.start("/bin/sh", {"-c", "printf '[%s]' " + ShellQuote(name) + ".tnt"});
    QVERIFY(shell.waitForFinished());
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), "[" + name + ".tnt]");
    // A command run from within a name would have created this file in the shell's working
    // directory.
    QVERIFY(!QFile::exists(dir.filePath("pwned")));
}

// A whole job line, run by the shell with a stand-in for the console program: every map-derived argument,
// the totals file's included, arrives as one word.
void SurveyScriptTest::jobLineArgumentsReachTheProgram_data() {
    quotedNamesReachTheProgramUnchanged_data();
}

void SurveyScriptTest::jobLineArgumentsReachTheProgram() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const SurveyJob geos = SurveyJobs(SurveyOptions::Of({SurveyKind::GeoVents})).first();
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // The shell function takes the place of the program, so no binary is needed. Standard output
    // must hold the bracketed arguments alone; anything else the job lines print has to go to a
    // file, as the script's echo does.
    shell.start("/bin/sh", {"-c", "prospectra() { printf '[%s]' \"$@\"; }\n" + JobLines(name, geos, 0)});
    QVERIFY(shell.waitForFinished());
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()),
             "[-m][" + name + ".tnt][-o][" + name + ".tga][-k][category][-v][steamvents][-c][blue][-n][--totals][" +
                 name + ".json]");
    QVERIFY(!QFile::exists(dir.filePath("pwned")));
}

void SurveyScriptTest::progressFigures_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("bar");  // -1: the bar is left as it was
    QTest::addColumn<QString>("label");
    QTest::newRow("start") << 0 << 4 << 0 << " 0%";
    QTest::newRow("one of three") << 1 << 3 << 33 << " 33%";
    QTest::newRow("two of three: bar rounds, label cuts") << 2 << 3 << 67 << " 66%";
    // 1 of 8 is 12.5 percent: the bar rounds the half to the even 12, and the label cuts to 12 as
    // well.
    QTest::newRow("one of eight: half to even") << 1 << 8 << 12 << " 12%";
    // 3 of 8 is 37.5 percent, where the two part: the even neighbour is 38, while the label cuts
    // to 37.
    QTest::newRow("three of eight: half to even") << 3 << 8 << 38 << " 37%";
    QTest::newRow("passed the last job") << 1 << 1 << 100 << " 100%";
    // The bar has no value above 100, but the label still reports the figure.
    QTest::newRow("beyond the total: bar skipped") << 5 << 4 << -1 << " 125%";
    // With a total of zero there is no percentage to work out, so both flags must be false and the
    // label empty.
    QTest::newRow("no total: nothing") << 0 << 0 << -1 << "";
}

void SurveyScriptTest::progressFigures() {
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(int, bar);
    QFETCH(QString, label);
    const ProgressFigures figures = ProgressFor(qint16(current), qint16(total));
    // The row's -1 and empty label stand for "not set", so the flags are checked against them; the
    // bar's value is compared only when there is one.
    QCOMPARE(figures.hasBar, bar >= 0);
    if (bar >= 0)
        QCOMPARE(figures.bar, bar);
    QCOMPARE(figures.hasLabel, !label.isEmpty());
    QCOMPARE(figures.label, label);
}

void SurveyScriptTest::markerFiles() {
    QTemporaryDir dir;
    // Must come before any marker call, so that the marker and script paths fall inside the
    // temporary directory.
    SetProgramDirectory(dir.path());
    // A missing file reads as empty text instead of failing.
    QCOMPARE(ReadWholeFile(MarkerPath(0)), QString());
    WriteTextFile(MarkerPath(0), "Geos ");
    // The text comes back with a newline that wasn't passed in. Writing and reading are checked as
    // a pair, so this doesn't tell which of them adds it.
    QCOMPARE(ReadWholeFile(MarkerPath(0)), QString("Geos \n"));
    // Together with marker 0 this leaves a gap at 2, which the deletion below runs into.
    for (int n : {1, 3})
        WriteTextFile(MarkerPath(n), "x");
    WriteTextFile(DoneMarkerPath(), "OK ");
    // The deletion stops at the first number it cannot delete: 2 is missing, so 3 stays.
    DeleteJobMarkers();
    QVERIFY(!QFile::exists(MarkerPath(0)) && !QFile::exists(MarkerPath(1)));
    QVERIFY(QFile::exists(MarkerPath(3)));
    DeleteDoneMarker();
    QVERIFY(!QFile::exists(DoneMarkerPath()));
    // Given a count, the deletion goes past missing numbers: 0 to 2 are gone by now, yet 3 is
    // still removed.
    DeleteMarkers(4);
    QVERIFY(!QFile::exists(MarkerPath(3)));
    QCOMPARE(SurveyScriptPath(), dir.filePath("Profile.bat"));
}

// Runs the tests on a core application without the GUI, so no display is needed.
QTEST_GUILESS_MAIN(SurveyScriptTest)
#include "SurveyScriptTest.moc"
