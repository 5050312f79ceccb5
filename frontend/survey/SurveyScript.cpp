/*
 * Builds a survey's shell script from the chosen kinds. SurveyJobs walks the shared table of
 * kinds, and SurveyScriptText numbers the resulting jobs from 0, giving each a console call and a
 * marker line before the final "ok.fin".
 */
#include "frontend/survey/SurveyScript.h"

#include "frontend/survey/SurveyFiles.h"

namespace {

const QString LineEnd = QStringLiteral("\n");

}  // namespace

bool SurveyOptions::AnyKind() const {
    for (bool chosen : Chosen)
        if (chosen)
            return true;
    return false;
}

SurveyOptions SurveyOptions::Of(std::initializer_list<SurveyKind> kinds, bool urban) {
    SurveyOptions options;
    // The enum value is the index into Chosen, and naming a kind twice changes nothing.
    for (SurveyKind kind : kinds)
        options.Chosen[size_t(kind)] = true;
    options.Urban = urban;
    return options;
}

QList<SurveyJob> SurveyJobs(const SurveyOptions &options) {
    QList<SurveyJob> jobs;
    // The table's order, not the order of choosing, decides the order of jobs and so their marker
    // numbers.
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds)
        if (options.Chosen[size_t(row.kind)])
            jobs.append({KindLabel(row.kind), KindText(row.tag),
                         QStringLiteral(".tga ") +
                             QString::fromStdString(prospectra::consoleArguments(row, options.Urban))});
    // Only the first job that was chosen gets the terrain option, whichever kind it is.
    if (options.TerrainInColour && !jobs.isEmpty())
        jobs.first().Arguments += QStringLiteral(" --terrain colour");
    return jobs;
}

QString ShellQuote(const QString &word) {
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString JobLines(const QString &mapName, const SurveyJob &job, int n) {
    // The name is quoted on its own and the endings follow outside the quotes; the shell joins
    // them, so 'Two Isles'.tnt is one word.
    const QString map = ShellQuote(mapName);
    // The marker number keeps the sign position of the classic number conversion: two spaces after ">".
    return QStringLiteral("prospectra -m ") + map + QStringLiteral(".tnt -o ") + map + job.Arguments +
           QStringLiteral(" --totals ") + map + QStringLiteral(".json") + LineEnd +
           QStringLiteral("echo ") + job.Tag + QStringLiteral(" > ") + SignedText(qint16(n)) +
           QStringLiteral(".fin") + LineEnd;
}

QString SurveyScriptText(const QString &mapName, const QList<SurveyJob> &jobs) {
    QString text;
    for (int n = 0; n < jobs.size(); ++n)
        text += JobLines(mapName, jobs[n], n);
    return text + LineEnd + QStringLiteral("echo OK > ok.fin");
}
