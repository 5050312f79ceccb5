/*
 * Runs one survey from start to end behind a modal progress window. Run writes and starts the
 * batch file, then blocks in exec while the window's timer drives tick; tick follows the markers
 * and calls finish once "ok.fin" has text. A cancel request stops the batch instead, and
 * m_cancelled keeps a tick already under way from finishing as well.
 */
#include "survey/SingleSurvey.h"

#include "archives/ResultArchive.h"
#include "MainWindow.h"
#include "frmProgress.h"
#include "survey/SurveyBatch.h"
#include "survey/SurveyCleanup.h"
#include "survey/SurveyCommands.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveyMessages.h"

#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace {

const QString ParsingFeatures = QStringLiteral("Parsing Features");

}  // namespace

SingleSurvey::SingleSurvey(MainWindow &main) : m_main(main) {}

void SingleSurvey::Run() {
    const SurveyOptions options = OptionsOf(m_main);
    m_map = m_main.selectedMapName();
    if (m_main.mapList()->count() == 0 || m_map.isEmpty() || !options.AnyKind())
        return;
    // Markers left by an earlier run must go before the batch starts, or tick would count them as
    // this run's progress.
    DeleteJobMarkers();
    DeleteDoneMarker();

    const QList<SurveyJob> jobs = SurveyJobs(options);
    for (const SurveyJob &job : jobs)
        m_jobs << job.Label;
    WriteTextFile(BatchFilePath(), BatchText(m_map, jobs));
    if (!m_batch.Start(BatchFilePath())) {
        ShowBatchStartFailure(&m_main);
        return;
    }

    frmProgress window(&m_main);
    m_window = &window;
    m_nextMarker = 0;
    connect(window.Timer1(), &QTimer::timeout, this, &SingleSurvey::tick);
    connect(&window, &frmProgress::CancelRequested, this, &SingleSurvey::cancel);
    window.Start(m_jobs.value(0), ParsingFeatures);
    window.Update(0, qint16(m_jobs.size()));
    window.Timer1()->start();
    m_main.surveyMenu()->setEnabled(false);
    window.exec();
}

// At most one marker is taken per tick; "ok.fin" alone ends the survey.
void SingleSurvey::tick() {
    const QString done = ReadWholeFile(DoneMarkerPath());
    const QString marker = ReadWholeFile(MarkerPath(m_nextMarker));
    // Empty text means the marker is missing or not yet filled, so the same number is read again
    // at the next tick.
    if (!marker.isEmpty()) {
        ++m_nextMarker;
        // After the last job's marker the index is one past the list, and value gives an empty
        // label.
        m_window->Start(m_jobs.value(m_nextMarker), ParsingFeatures);
        m_window->Update(m_nextMarker, qint16(m_jobs.size()));
    }
    // The window may have been closed while Update let events run.
    if (!done.isEmpty() && !m_cancelled)
        finish();
}

void SingleSurvey::finish() {
    QFile::remove(DoneMarkerPath());
    m_main.loadPicture(SurveyPicturePath(m_map));
    m_window->Timer1()->stop();
    m_main.surveyMenu()->setEnabled(true);
    Create_Archive(m_map);
    QFile::remove(SurveyPicturePath(m_map));
    m_main.mapList()->setEnabled(true);
    DeleteMarkers(m_jobs.size());
    m_window->Finish();
}

void SingleSurvey::cancel() {
    m_cancelled = true;
    // The batch is stopped first, as a running one could write markers and a picture again after
    // the cleanup.
    m_batch.Stop();
    CleanUpCancelledSurvey(m_map, m_jobs.size());
    m_main.surveyMenu()->setEnabled(true);
    m_main.mapList()->setEnabled(true);
}
