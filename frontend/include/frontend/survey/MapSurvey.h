#pragma once
// The survey of one map: writes "Profile.bat" for the chosen kinds, runs it, follows its markers and,
// when "ok.fin" appears, stores the picture in the map's result archive. The markers are looked at when
// the work folder changes and every 100 ms. What it sees goes out as signals;
// it knows nothing of windows.
#include "frontend/survey/SurveyScriptProcess.h"
#include "frontend/survey/SurveyScript.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

class MapSurvey : public QObject {
    Q_OBJECT
public:
    MapSurvey(const QString &map, const SurveyOptions &options, QObject *parent = nullptr);

    const QString &map() const { return m_map; }

    // Removes an earlier survey's markers, writes the survey script and starts it; false (and nothing runs)
    // when the command interpreter cannot be started.
    bool start();

public slots:
    // Stops the script process and removes what it left behind; cancelled follows.
    void cancel();

signals:
    // The job now running (an empty label once every job is done) and how many of total are done.
    void progressed(const QString &jobLabel, qint16 done, qint16 total);
    // The picture is complete at picturePath; it is stored and removed once the receivers have returned.
    void finished(const QString &picturePath);
    // The script ended without a picture; errorLine is the console program's last error line, if any.
    void failed(const QString &errorLine);
    void cancelled();

private:
    void checkMarkers();
    void complete();
    void watchUntilFilled(const QString &marker);
    void stopWatching();

    QString m_map;
    QList<SurveyJob> m_jobs;
    QStringList m_labels;
    SurveyScriptProcess m_script;
    // The watcher notices a marker as soon as the script creates it, and watches a marker found still
    // empty until it is filled (filling it changes no directory entry). The timer is the fallback.
    QFileSystemWatcher m_workFolderWatcher;
    QTimer m_markerTimer;
    qint16 m_nextMarker = 0;
    bool m_running = false;
};

// What the user is told of a map whose survey made no picture.
struct SurveyFailure {
    QString map;
    QString errorLine;
};
QString SurveyFailureText(const SurveyFailure &failure);
// The list shown after an all-maps survey in which some maps failed.
QString SurveyFailuresText(const QList<SurveyFailure> &failures);
