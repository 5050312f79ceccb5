#pragma once
// The front-end's gallery export: its stored surveys written as the gallery page library's pictures
// and page.
#include "frontend/survey/SurveyTotals.h"
#include "gallerypage/GalleryPage.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

struct GalleryMap {
    QString name;
    QImage picture;          // right way up, with whatever the user sees drawn on it (start rings)
    SurveyTotals totals;     // empty for a survey stored without totals
    int startPositions = 0;
    prospectra::MapFacts facts;          // all missing without a readable .ota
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

// The page's columns of figures: the front-end's four surveys, in the legend's order.
std::vector<prospectra::GallerySurvey> GallerySurveys();
