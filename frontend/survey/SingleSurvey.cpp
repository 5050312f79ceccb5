#include "survey/SingleSurvey.h"

#include "archives/ResultArchive.h"
#include "frmMain.h"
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

SingleSurvey::SingleSurvey(frmMain &main) : m_main(main) {}

void SingleSurvey::Run() {
    const SurveyOptions options = OptionsOf(m_main);
    m_map = m_main.SelectedMapName();
    if (m_main.DirList()->count() == 0 || m_map.isEmpty() || !options.AnyKind())
        return;
    DeleteJobMarkers();
    DeleteDoneMarker();

    m_main.Jobs.Clear();
    m_main.JobCount = 0;
    m_main.JobIndex = 0;
    const QList<SurveyJob> jobs = SurveyJobs(options);
    for (const SurveyJob &job : jobs) {
        m_main.Jobs.AddItem(job.Label);
        ++m_main.JobCount;
    }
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
    window.Start(m_main.Jobs.List(m_main.JobIndex).toString(), ParsingFeatures);
    window.Update(m_main.JobIndex, m_main.JobCount);
    window.Timer1()->start();
    m_main.mnuAnalyse()->setEnabled(false);
    window.exec();
}

// At most one marker is taken per tick; "ok.fin" alone ends the survey.
void SingleSurvey::tick() {
    const QString done = ReadWholeFile(DoneMarkerPath());
    const QString marker = ReadWholeFile(MarkerPath(m_nextMarker));
    if (!marker.isEmpty()) {
        ++m_nextMarker;
        m_window->Start(m_main.Jobs.List(m_nextMarker).toString(), ParsingFeatures);
        m_window->Update(m_nextMarker, m_main.Jobs.ListCount());
    }
    // The window may have been closed while Update let events run.
    if (!done.isEmpty() && !m_cancelled)
        finish();
}

void SingleSurvey::finish() {
    QFile::remove(DoneMarkerPath());
    m_main.Load_Picture(SurveyPicturePath(m_map));
    m_window->Timer1()->stop();
    m_main.mnuAnalyse()->setEnabled(true);
    Create_Archive(m_map);
    QFile::remove(SurveyPicturePath(m_map));
    m_main.DirList()->setEnabled(true);
    DeleteMarkers(m_main.Jobs.ListCount());
    m_window->Finish();
}

void SingleSurvey::cancel() {
    m_cancelled = true;
    m_batch.Stop();
    CleanUpCancelledSurvey(m_map, m_main.Jobs.ListCount());
    m_main.mnuAnalyse()->setEnabled(true);
    m_main.DirList()->setEnabled(true);
}
