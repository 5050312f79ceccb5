#pragma once
// "Survey ALL maps": a queue of map surveys, one after the other, each picture stored without being
// shown. Maps that made no picture are collected for the report at the end.
#include "frontend/survey/MapSurvey.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class AllMapsSurvey : public QObject {
    Q_OBJECT
public:
    AllMapsSurvey(const QStringList &maps, const SurveyOptions &options, QObject *parent = nullptr);

    const QList<SurveyFailure> &failures() const { return m_failures; }

public slots:
    void start();
    void cancel();

signals:
    void mapStarted(const QString &map, qint16 index, qint16 count);
    void progressed(const QString &jobLabel, qint16 done, qint16 total);
    // The map's new picture and totals are in its result archive.
    void mapStored(const QString &map);
    // Every map has been surveyed (see failures()).
    void finished();
    // A map's survey script could not be started; the maps after it are not surveyed.
    void startFailed();
    void cancelled();

private:
    void startMap();
    void mapEnded();

    QStringList m_maps;
    SurveyOptions m_options;
    QPointer<MapSurvey> m_current;
    QList<SurveyFailure> m_failures;
    int m_index = 0;
    bool m_cancelled = false;
};
