#pragma once
// The gallery of surveyed maps: a PNG of each picture, a thumbnail of it, and one self-contained
// "index.html" whose table lists the maps with their totals and start positions and sorts by any
// column when its heading is clicked. The page uses no outside script, font or style, so it works
// opened from disk and wherever the folder is copied.
#include "frontend/survey/SurveyTotals.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

struct GalleryMap {
    QString name;
    QImage picture;          // right way up, with whatever the user sees drawn on it (start rings)
    SurveyTotals totals;     // empty for a survey stored without totals
    int startPositions = 0;
};

enum class GalleryResult {
    Written,
    FolderNotEmpty,  // refused before anything was written
    CannotWrite,     // the folder could not be made, or a file in it not written
};

// Progress after each file: done of total steps (one per map, one for the page).
using GalleryProgress = std::function<void(int done, int total)>;

// Writes the gallery into folder, which must be absent or empty; it is made when absent.
GalleryResult WriteGallery(const QString &folder, const QList<GalleryMap> &maps,
                           const GalleryProgress &progress = {});

// The file names of the map at index (0-based) of count maps: the picture and its thumbnail. Made of
// the number and the name's plain letters and digits, so that no map name can lead elsewhere.
QString GalleryPictureName(int index, int count, const QString &mapName);
QString GalleryThumbnailName(int index, int count, const QString &mapName);
