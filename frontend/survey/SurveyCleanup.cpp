#include "frontend/survey/SurveyCleanup.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"
#include "base/TempExtraction.h"
#include "frontend/survey/SurveyFiles.h"

#include <QFile>

void CleanUpCancelledSurvey(const QString &mapName, int jobCount) {
    DeleteMarkers(jobCount);
    DeleteDoneMarker();
    QFile::remove(SurveyPicturePath(mapName));
    QFile::remove(SurveyTotalsPath(mapName));
    // A stopped console run had no chance to delete the archive files it was reading.
    const QString prefix = QString::fromLatin1(base::kTempExtractionPrefix.data(),
                                               qsizetype(base::kTempExtractionPrefix.size()));
    for (const DirectoryEntry &entry : DirectoryEntries(WorkDirectory()))
        if (!entry.isDirectory && entry.name.startsWith(prefix))
            QFile::remove(JoinPath(WorkDirectory(), entry.name));
}
