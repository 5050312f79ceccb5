#pragma once
// A map's stored survey as the viewer and the gallery show it: the picture out of the map's result
// archive, the totals kept beside it, and the map's start positions.
#include "frontend/startpositions/MapFiles.h"
#include "frontend/startpositions/StartPositions.h"
#include "frontend/survey/SurveyTotals.h"
#include "maps/OtaFile.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

struct StoredSurvey {
    QImage picture;               // the right way up, one pixel per map cell
    SurveyTotals totals;          // empty when the result archive holds none
    QList<StartPosition> starts;  // empty without a usable .ota
    prospectra::MapFacts facts;               // all missing without a .ota

    // The picture as shown: with numbered rings at the start positions when asked for.
    QImage Shown(bool withStartPositions) const;
};

// Reads the stored picture and the totals beside it from the map's result archive, in memory, and the
// start positions from the map's .ota found in the search roots (see ReadMapOta). None when the map has no
// stored picture or the picture cannot be decoded.
std::optional<StoredSurvey> LoadStoredSurvey(const QString &mapName, const QStringList &searchRoots);
