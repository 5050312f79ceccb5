#pragma once
// "Survey ALL maps": every entry of the map list in turn, each through its own batch file, following
// the markers in frmProgress2 and storing each picture in its map's result archive without showing it.
// The loop waits for each map in a nested event loop; closing the window cancels the rest.
#include "survey/BatchProcess.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QEventLoop;
class MainWindow;
class frmProgress2;

class AllMapsSurvey : public QObject {
    Q_OBJECT
public:
    explicit AllMapsSurvey(MainWindow &main);

    // Opens the progress window, which runs the loop; returns when it has closed.
    void Run();
    void Analyse_All();

private:
    bool startMap(const QString &map);
    void tick();
    void finishMap();
    void cancel();

    MainWindow &m_main;
    QPointer<frmProgress2> m_window;
    QEventLoop *m_wait = nullptr;
    BatchProcess m_batch;
    QStringList m_jobs;
    QString m_map;
    qint16 m_jobCount = 0;
    qint16 m_nextMarker = 0;
    bool m_busy = false;
    bool m_cancelled = false;
};
