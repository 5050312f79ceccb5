#pragma once
// Game directories for the survey tests: the demo feature definitions in "features.hpi" and 64 x 64
// maps, each with metal, vents and trees, in "maps.hpi".
#include <QString>
#include <QStringList>

bool BuildSurveyGame(const QString &folder, const QStringList &mapNames);
