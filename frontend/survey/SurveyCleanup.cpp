/*
 * Removes a cancelled survey's markers, picture and totals from the work folder by their names.
 */
#include "frontend/survey/SurveyCleanup.h"

#include "frontend/survey/SurveyFiles.h"

#include <QFile>

void CleanUpCancelledSurvey(const QString &mapName, int jobCount) {
    DeleteMarkers(jobCount);
    DeleteDoneMarker();
    QFile::remove(SurveyPicturePath(mapName));
    QFile::remove(SurveyTotalsPath(mapName));
}
