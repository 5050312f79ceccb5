#pragma once
// What a cancelled survey leaves behind is removed: its markers, "ok.fin", the half-written picture, the
// totals and the temporary files of the console run that was stopped.
#include <QString>

void CleanUpCancelledSurvey(const QString &mapName, int jobCount);
