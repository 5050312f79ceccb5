/*
 * Writes surveyed maps to a folder as a gallery: the pictures of each map first, then one page
 * over them. WriteGallery checks the folder, then handles the maps in list order, giving a map's
 * pictures and its page entry the same index. GallerySurveys and entryOf both walk kSurveyKinds,
 * so the n-th figure of an entry belongs to the n-th survey; a change to one walk must be made in
 * the other.
 */
#include "frontend/export/Gallery.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace prospectra;

namespace {

std::string textOf(const QString &text) { return text.toUtf8().toStdString(); }

std::string pathOf(const QString &path) { return QFile::encodeName(path).toStdString(); }

// Hidden and system entries count as content too, so a folder that merely looks empty is refused.
bool isEmptyFolder(const QString &folder) {
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

GalleryEntry entryOf(int index, const GalleryMap &map) {
    GalleryEntry entry;
    entry.index = index;
    entry.name = textOf(map.name);
    entry.pictureSize = {map.picture.width(), map.picture.height()};
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
        const std::optional<KindTotals> &of = map.totals.Of(row.kind);
        // A kind without totals still takes its place as nullopt; leaving it out would shift the
        // later figures to the wrong survey.
        entry.figures.push_back(of ? std::optional<GalleryFigures>(GalleryFigures{of->cells, of->total, of->fairness})
                                : std::nullopt);
    }
    entry.startPositions = map.startPositions;
    entry.facts = map.facts;
    return entry;
}

}  // namespace

std::vector<GallerySurvey> GallerySurveys() {
    std::vector<GallerySurvey> surveys;
    for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
        const QColor colour = KindColour(row.kind);
        surveys.push_back({textOf(KindLabel(row.kind)),
                           {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue())},
                           textOf(KindText(row.cellOne)), textOf(KindText(row.cellMany)), textOf(KindText(row.report))});
    }
    return surveys;
}

// The picture's pixels as the gallery page library takes them.
bool writePictures(const QString &folder, int index, int count, const GalleryMap &map) {
    // QImage pads its rows to four bytes, so the row length is passed along: 5 pixels fill 15
    // bytes but a row takes 16. The converted image must outlive the call below, which reads its
    // pixels in place.
    const QImage rgb = map.picture.convertToFormat(QImage::Format_RGB888);
    const RgbPicture picture{{rgb.width(), rgb.height()}, rgb.constBits(), size_t(rgb.bytesPerLine())};
    return WriteGalleryPictures(pathOf(folder), index, count, textOf(map.name), picture);
}

GalleryResult WriteGallery(const QString &folder, const QList<GalleryMap> &maps, const GalleryProgress &progress) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return GalleryResult::CannotWrite;
    if (info.exists() && !isEmptyFolder(folder))
        return GalleryResult::FolderNotEmpty;
    // Creates missing parent folders as well, and succeeds when the empty folder is already there.
    if (!QDir().mkpath(folder))
        return GalleryResult::CannotWrite;
    const int count = int(maps.size());
    // One step per map and one for the page: 3 maps make 4 steps, reported as 1 of 4 up to 4 of 4.
    // An empty list still writes the page, as 1 of 1.
    const int steps = count + 1;
    std::vector<GalleryEntry> entries;
    for (int i = 0; i < count; ++i) {
        if (!writePictures(folder, i, count, maps[i]))
            return GalleryResult::CannotWrite;
        entries.push_back(entryOf(i, maps[i]));
        if (progress)
            progress(i + 1, steps);
    }
    if (!WriteGalleryPage(pathOf(folder), count, GallerySurveys(), entries))
        return GalleryResult::CannotWrite;
    if (progress)
        progress(steps, steps);
    return GalleryResult::Written;
}
