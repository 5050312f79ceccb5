/*
 * Surveys a list of maps one after another. startMap makes a MapSurvey for the map at m_index; its
 * queued finished or failed signal reaches mapEnded, which moves the index on and calls startMap
 * again until the list is used up. Maps that fail are kept with their error line.
 */
#include "frontend/survey/AllMapsSurvey.h"

AllMapsSurvey::AllMapsSurvey(const QStringList &maps, const SurveyOptions &options, QObject *parent)
    : QObject(parent), m_maps(maps), m_options(options) {}

void AllMapsSurvey::start() {
    m_index = 0;
    m_failures.clear();
    startMap();
}

void AllMapsSurvey::startMap() {
    if (m_cancelled)
        return;
    if (m_index >= m_maps.size()) {
        emit finished();
        return;
    }
    const QString map = m_maps[m_index];
    emit mapStarted(map, qint16(m_index), qint16(m_maps.size()));
    // A receiver of mapStarted may have cancelled; this map's survey did not exist yet, so cancel
    // could not have stopped it.
    if (m_cancelled)
        return;
    auto *survey = new MapSurvey(map, m_options, this);
    m_current = survey;
    connect(survey, &MapSurvey::progressed, this, &AllMapsSurvey::progressed);
    connect(survey, &MapSurvey::failed, this,
            [this, map](const QString &errorLine) { m_failures.append({map, errorLine}); });
    // The picture is stored once the receivers of finished have returned; queued, this comes after.
    connect(survey, &MapSurvey::finished, this, [this, map] { emit mapStored(map); }, Qt::QueuedConnection);
    // The next map starts once the finished survey has cleaned up after itself.
    connect(survey, &MapSurvey::finished, this, &AllMapsSurvey::mapEnded, Qt::QueuedConnection);
    connect(survey, &MapSurvey::failed, this, &AllMapsSurvey::mapEnded, Qt::QueuedConnection);
    // A script that does not start ends the whole run, with startFailed in place of finished.
    if (!survey->start()) {
        m_cancelled = true;
        emit startFailed();
    }
}

void AllMapsSurvey::mapEnded() {
    if (m_current)
        m_current->deleteLater();
    ++m_index;
    startMap();
}

void AllMapsSurvey::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_current)
        m_current->cancel();
    emit cancelled();
}
