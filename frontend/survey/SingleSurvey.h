#pragma once
// "Survey selected map": writes and starts the batch file for the selected map, follows its markers in
// frmProgress, then shows the picture, stores it in the map's result archive and cleans up. Closing the
// progress window cancels the survey.
#include "survey/BatchProcess.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class MainWindow;
class frmProgress;

class SingleSurvey : public QObject {
    Q_OBJECT
public:
    explicit SingleSurvey(MainWindow &main);

    // Runs the whole survey; returns when the progress window has closed.
    void Run();

private:
    void tick();
    void finish();
    void cancel();

    MainWindow &m_main;
    QPointer<frmProgress> m_window;
    BatchProcess m_batch;
    QString m_map;
    QStringList m_jobs;
    qint16 m_nextMarker = 0;
    bool m_cancelled = false;
};
