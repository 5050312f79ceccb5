#include "frontend/gallery/GalleryExport.h"

#include "frontend/gallery/StoredSurvey.h"

#include <QSet>

QList<GalleryMap> StoredGalleryMaps(const QStringList &listedMaps, const QStringList &searchRoots,
                                    bool withStartPositions) {
    QList<GalleryMap> maps;
    QSet<QString> seen;
    for (const QString &name : listedMaps) {
        // The same map found in two archives is listed twice but has one result archive.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        if (const std::optional<StoredSurvey> survey = LoadStoredSurvey(name, searchRoots))
            maps.append({name, survey->Shown(withStartPositions), survey->totals, int(survey->starts.size()),
                         survey->facts});
    }
    return maps;
}
