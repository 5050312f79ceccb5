#include "frontend/export/GalleryExport.h"

#include "frontend/export/StoredSurvey.h"

#include <set>

QList<GalleryMap> StoredGalleryMaps(const QStringList &listedMaps, const QStringList &searchRoots,
                                    bool withStartPositions) {
    QList<GalleryMap> maps;
    // An ordered set: GCC's whole-program optimisation takes QSet's first insertion here for a request of
    // more memory than can exist, and warns.
    std::set<QString> seen;
    for (const QString &name : listedMaps) {
        // The same map found in two archives is listed twice but has one result archive.
        if (!seen.insert(name).second)
            continue;
        if (const std::optional<StoredSurvey> survey = LoadStoredSurvey(name, searchRoots))
            maps.append({name, survey->Shown(withStartPositions), survey->totals, int(survey->starts.size()),
                         survey->facts});
    }
    return maps;
}
