#include "survey/AllMapsSurvey.h"

#include "archives/ResultArchive.h"
#include "MainWindow.h"
#include "frmProgress2.h"
#include "survey/SurveyBatch.h"
#include "survey/SurveyCleanup.h"
#include "survey/SurveyCommands.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveyMessages.h"

#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTimer>

namespace {

const QString ParsingFeatures = QStringLiteral("Parsing Features");

}  // namespace

AllMapsSurvey::AllMapsSurvey(MainWindow &main) : m_main(main) {}

void AllMapsSurvey::Run() {
    if (m_main.mapList()->count() == 0 || !OptionsOf(m_main).AnyKind())
        return;
    frmProgress2 window(&m_main);
    m_window = &window;
    connect(window.Timer2(), &QTimer::timeout, this, &AllMapsSurvey::Analyse_All);
    connect(window.Timer1(), &QTimer::timeout, this, &AllMapsSurvey::tick);
    connect(&window, &frmProgress2::CancelRequested, this, &AllMapsSurvey::cancel);
    window.Timer2()->start();
    window.exec();
}

void AllMapsSurvey::Analyse_All() {
    QListWidget *list = m_main.mapList();
    const int mapCount = list->count();
    for (qint16 index = 0; index < mapCount && !m_cancelled; ++index) {
        m_window->StartMain(list->item(index)->text(), QStringLiteral("Parsing All Maps"));
        m_window->UpdateMain(index, qint16(list->count()));
        if (m_cancelled || !startMap(list->item(index)->text()))
            break;
        QEventLoop wait;
        m_wait = &wait;
        if (m_busy)
            wait.exec();
        m_wait = nullptr;
    }
    list->setEnabled(true);
    if (!m_cancelled)
        ShowSurveyMessage(m_window, QMessageBox::Warning, QStringLiteral("Wheew!"),
                          QStringLiteral("Geological Survey finished!"));
    m_window->Finish();
}

// Writes and starts the map's batch file; false when the batch process could not be started.
bool AllMapsSurvey::startMap(const QString &map) {
    m_map = map;
    DeleteJobMarkers();
    DeleteDoneMarker();
    m_jobs.clear();
    m_main.mapList()->setEnabled(false);
    m_jobCount = 0;
    m_nextMarker = 0;
    const QList<SurveyJob> jobs = SurveyJobs(OptionsOf(m_main));
    for (const SurveyJob &job : jobs) {
        m_jobs << job.Label;
        ++m_jobCount;
    }
    WriteTextFile(BatchFilePath(), BatchText(map, jobs));
    if (!m_batch.Start(BatchFilePath())) {
        ShowBatchStartFailure(m_window);
        m_cancelled = true;
        return false;
    }
    m_window->StartSub(m_jobs.value(m_nextMarker), ParsingFeatures);
    m_window->UpdateSub(m_nextMarker, m_jobCount);
    m_busy = true;
    m_window->Timer1()->start();
    return true;
}

void AllMapsSurvey::tick() {
    const QString done = ReadWholeFile(DoneMarkerPath());
    const QString marker = ReadWholeFile(MarkerPath(m_nextMarker));
    if (!marker.isEmpty()) {
        ++m_nextMarker;
        m_window->StartSub(m_jobs.value(m_nextMarker), ParsingFeatures);
        m_window->UpdateSub(m_nextMarker, qint16(m_jobs.size()));
    }
    // The window may have been closed while UpdateSub let events run.
    if (!done.isEmpty() && !m_cancelled)
        finishMap();
}

void AllMapsSurvey::finishMap() {
    QFile::remove(DoneMarkerPath());
    m_window->Timer1()->stop();
    Create_Archive(m_map);
    QFile::remove(SurveyPicturePath(m_map));
    DeleteMarkers(qint16(m_jobs.size()));
    m_busy = false;
    if (m_wait)
        m_wait->quit();
}

void AllMapsSurvey::cancel() {
    m_cancelled = true;
    m_batch.Stop();
    if (m_busy)
        CleanUpCancelledSurvey(m_map, qint16(m_jobs.size()));
    m_busy = false;
    if (m_wait)
        m_wait->quit();
}
