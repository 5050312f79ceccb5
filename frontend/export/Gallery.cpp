#include "frontend/export/Gallery.h"

#include <QDir>
#include <QFileInfo>

using namespace prospectra;

namespace {

bool isEmptyFolder(const QString &folder) {
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

GalleryEntry entryOf(int index, const GalleryMap &map) {
    GalleryEntry entry;
    entry.index = index;
    entry.name = map.name;
    entry.pictureSize = map.picture.size();
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
        const std::optional<KindTotals> &of = map.totals.Of(row.kind);
        entry.figures.append(of ? std::optional<GalleryFigures>(GalleryFigures{of->cells, of->total, of->fairness})
                                : std::nullopt);
    }
    entry.startPositions = map.startPositions;
    entry.facts = map.facts;
    return entry;
}

}  // namespace

QList<GallerySurvey> GallerySurveys() {
    QList<GallerySurvey> surveys;
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds)
        surveys.append({KindLabel(row.kind), KindColour(row.kind), KindText(row.cellOne), KindText(row.cellMany),
                        KindText(row.report)});
    return surveys;
}

GalleryResult WriteGallery(const QString &folder, const QList<GalleryMap> &maps, const GalleryProgress &progress) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return GalleryResult::CannotWrite;
    if (info.exists() && !isEmptyFolder(folder))
        return GalleryResult::FolderNotEmpty;
    if (!QDir().mkpath(folder))
        return GalleryResult::CannotWrite;
    const int count = int(maps.size());
    const int steps = count + 1;
    QList<GalleryEntry> entries;
    for (int i = 0; i < count; ++i) {
        if (!WriteGalleryPictures(folder, i, count, maps[i].name, maps[i].picture))
            return GalleryResult::CannotWrite;
        entries.append(entryOf(i, maps[i]));
        if (progress)
            progress(i + 1, steps);
    }
    if (!WriteGalleryPage(folder, count, GallerySurveys(), entries))
        return GalleryResult::CannotWrite;
    if (progress)
        progress(steps, steps);
    return GalleryResult::Written;
}
