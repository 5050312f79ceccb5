#pragma once
// What a cancelled survey leaves behind is removed: its markers, "ok.fin", the half-written picture and the
// totals. The console run that was stopped reads archived files in memory and leaves no file of its own.
#include <QString>

void CleanUpCancelledSurvey(const QString &mapName, int jobCount);
