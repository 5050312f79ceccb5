/*
 * Builds the shell text of a survey. SurveyJobs turns the chosen options into jobs, and BatchText
 * writes two lines for each job, the console call and an echo into its marker, then the closing
 * "ok.fin" line. A job's place in the list is its marker number, so progress is followed in the
 * same order.
 */
#include "frontend/survey/SurveyBatch.h"

#include "frontend/survey/SurveyFiles.h"

namespace {

const QString LineEnd = QStringLiteral("\n");

}  // namespace

QList<SurveyJob> SurveyJobs(const SurveyOptions &options) {
    QList<SurveyJob> jobs;
    // Arguments starts with ".tga" because JobLines puts it straight after the quoted map name to
    // form the output file.
    if (options.ReclaimM)
        jobs.append({QStringLiteral("Reclaimable Metal"), QStringLiteral("ReclaimM"),
                     QStringLiteral(".tga -k reclaimable -v 1 -r metal -c red -n") +
                         (options.Urban ? QStringLiteral(" -b 20000") : QString())});
    if (options.Metal)
        jobs.append({QStringLiteral("Metal Patches"), QStringLiteral("Metal"),
                     QStringLiteral(".tga -k indestructible -v 1 -r metal -c yellow -n")});
    if (options.Geos)
        jobs.append({QStringLiteral("Geo Vents"), QStringLiteral("Geos"),
                     QStringLiteral(".tga -k category -v steamvents -c blue -n")});
    if (options.ReclaimE)
        jobs.append({QStringLiteral("Reclaimable Energy"), QStringLiteral("ReclaimE"),
                     QStringLiteral(".tga -k reclaimable -v 1 -r energy -c green -n")});
    if (options.TerrainInColour && !jobs.isEmpty())
        jobs.first().Arguments += QStringLiteral(" --terrain colour");
    return jobs;
}

QString ShellQuote(const QString &word) {
    QString quoted = word;
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString JobLines(const QString &mapName, const SurveyJob &job, int n) {
    const QString map = ShellQuote(mapName);
    // The marker number keeps the sign position of the classic number conversion: two spaces after ">".
    return QStringLiteral("prospectra -m ") + map + QStringLiteral(".tnt -o ") + map + job.Arguments +
           QStringLiteral(" --totals ") + map + QStringLiteral(".json") + LineEnd +
           QStringLiteral("echo ") + job.Tag + QStringLiteral(" > ") + SignedText(qint16(n)) +
           QStringLiteral(".fin") + LineEnd;
}

QString BatchText(const QString &mapName, const QList<SurveyJob> &jobs) {
    QString text;
    for (int n = 0; n < jobs.size(); ++n)
        text += JobLines(mapName, jobs[n], n);
    // The lines are not chained, so "ok.fin" is written even when a console call failed.
    return text + LineEnd + QStringLiteral("echo OK > ok.fin");
}
