/*
 * Loads a map's stored survey through a temporary viewing copy of its picture. The picture is
 * required; totals and start positions are added only when they can be read.
 */
#include "frontend/gallery/StoredSurvey.h"

#include "frontend/results/ResultArchive.h"
#include "frontend/pictures/DrawPicture.h"
#include "frontend/pictures/LoadPictureFile.h"
#include "frontend/pictures/PictureRecord.h"

#include <QFile>

QImage StoredSurvey::Shown(bool withStartPositions) const {
    return withStartPositions ? DrawStartRings(picture, starts) : picture;
}

std::optional<StoredSurvey> LoadStoredSurvey(const QString &mapName, const QStringList &gameArchives) {
    if (ExtractStoredPicture(mapName) != StoredPicture::Extracted)
        return std::nullopt;
    PictureRecord record;
    LoadPictureFile(ViewingCopyPath(mapName), record);
    // Removed before the picture is checked, so a failed load leaves no copy behind either.
    QFile::remove(ViewingCopyPath(mapName));
    StoredSurvey survey;
    // The image shares the record's rows until copied.
    survey.picture = PictureImage(record).copy();
    if (survey.picture.isNull())
        return std::nullopt;
    if (const std::optional<QByteArray> totals = ReadStoredTotals(mapName))
        survey.totals = SurveyTotals::FromLines(*totals);
    // Comes after the picture, whose size the start positions are parsed against.
    if (const std::optional<QByteArray> ota = ReadMapOta(gameArchives, mapName))
        survey.starts = ParseStartPositions(*ota, survey.picture.size());
    return survey;
}
