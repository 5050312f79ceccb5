#include "frontend/survey/MapSurvey.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"
#include "frontend/results/ResultArchive.h"
#include "frontend/survey/SurveyCleanup.h"
#include "frontend/survey/SurveyFiles.h"

#include <QFile>

namespace {

// The console program reports what stopped it on its error output, one line per message; the last
// one says why the picture is missing.
QString lastLineOf(const QString &text) {
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return line->trimmed();
    return {};
}

}  // namespace

MapSurvey::MapSurvey(const QString &map, const SurveyOptions &options, QObject *parent)
    : QObject(parent), m_map(map), m_jobs(SurveyJobs(options)) {
    for (const SurveyJob &job : m_jobs)
        m_labels << job.Label;
    m_markerTimer.setObjectName(QStringLiteral("markerTimer"));
    m_markerTimer.setInterval(100);
    connect(&m_markerTimer, &QTimer::timeout, this, &MapSurvey::checkMarkers);
    connect(&m_workFolderWatcher, &QFileSystemWatcher::directoryChanged, this, &MapSurvey::checkMarkers);
    connect(&m_workFolderWatcher, &QFileSystemWatcher::fileChanged, this, &MapSurvey::checkMarkers);
}

bool MapSurvey::start() {
    DeleteJobMarkers();
    DeleteDoneMarker();
    // The runs append to the totals: lines an interrupted survey left would count as this survey's.
    QFile::remove(SurveyTotalsPath(m_map));
    WriteTextFile(SurveyScriptPath(), SurveyScriptText(m_map, m_jobs));
    if (!m_script.Start(SurveyScriptPath(), SurveyLogPath()))
        return false;
    m_nextMarker = 0;
    m_running = true;
    emit progressed(m_labels.value(0), 0, qint16(m_labels.size()));
    m_workFolderWatcher.addPath(WorkDirectory());
    m_markerTimer.start();
    return true;
}

// At most one marker is taken per look; "ok.fin" alone ends the survey, whatever the count reached.
void MapSurvey::checkMarkers() {
    if (!m_running)
        return;
    const QString done = ReadWholeFile(DoneMarkerPath());
    const QString marker = ReadWholeFile(MarkerPath(m_nextMarker));
    if (done.isEmpty())
        watchUntilFilled(DoneMarkerPath());
    if (marker.isEmpty())
        watchUntilFilled(MarkerPath(m_nextMarker));
    if (!marker.isEmpty()) {
        ++m_nextMarker;
        emit progressed(m_labels.value(m_nextMarker), m_nextMarker, qint16(m_labels.size()));
    }
    // A receiver of progressed may have cancelled the survey.
    if (!done.isEmpty() && m_running)
        complete();
}

void MapSurvey::complete() {
    stopWatching();
    // "ok.fin" is the script's last line, but its shell may not have ended yet: the shell reads the
    // script as it goes, so one still alive when the next map's script is written would run that file's
    // tail (its "ok.fin" among it) and end the next survey before its console program has run.
    m_script.Stop();
    QFile::remove(DoneMarkerPath());
    const QString picture = SurveyPicturePath(m_map);
    if (QFile::exists(picture)) {
        emit finished(picture);
        StoreSurveyPicture(m_map, picture, SurveyTotalsPath(m_map));
        QFile::remove(picture);
    } else {
        emit failed(lastLineOf(ReadWholeFile(SurveyLogPath())));
    }
    QFile::remove(SurveyTotalsPath(m_map));
    QFile::remove(SurveyLogPath());
    DeleteMarkers(int(m_labels.size()));
}

void MapSurvey::cancel() {
    if (!m_running)
        return;
    stopWatching();
    m_script.Stop();
    CleanUpCancelledSurvey(m_map, int(m_labels.size()));
    QFile::remove(SurveyLogPath());
    emit cancelled();
}

void MapSurvey::watchUntilFilled(const QString &marker) {
    if (QFile::exists(marker) && !m_workFolderWatcher.files().contains(marker))
        m_workFolderWatcher.addPath(marker);
}

void MapSurvey::stopWatching() {
    m_running = false;
    m_markerTimer.stop();
    const QStringList watched = m_workFolderWatcher.directories() + m_workFolderWatcher.files();
    if (!watched.isEmpty())
        m_workFolderWatcher.removePaths(watched);
}

QString SurveyFailureText(const SurveyFailure &failure) {
    const QString text = QStringLiteral("The survey of %1 made no picture.").arg(failure.map);
    return failure.errorLine.isEmpty() ? text : text + QLatin1Char('\n') + failure.errorLine;
}

QString SurveyFailuresText(const QList<SurveyFailure> &failures) {
    QString text = QStringLiteral("These maps made no picture:");
    for (const SurveyFailure &failure : failures) {
        text += QLatin1Char('\n') + failure.map;
        if (!failure.errorLine.isEmpty())
            text += QStringLiteral(": ") + failure.errorLine;
    }
    return text;
}
