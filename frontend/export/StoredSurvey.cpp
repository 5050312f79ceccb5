/*
 * Puts a map's survey together again from its stored result and from the map's ".ota" file. The
 * picture is required: without it there is no survey. Totals, start positions and facts are
 * optional and stay at their defaults when their source is absent.
 */
#include "frontend/export/StoredSurvey.h"

#include "frontend/results/ResultArchive.h"
#include "frontend/pictures/DrawPicture.h"
#include "frontend/pictures/PictureRecord.h"
#include "frontend/pictures/TgaDecoder.h"

#include <span>

using namespace prospectra;

QImage StoredSurvey::Shown(bool withStartPositions) const {
    return withStartPositions ? DrawStartRings(picture, starts) : picture;
}

std::optional<StoredSurvey> LoadStoredSurvey(const QString &mapName, const QStringList &searchRoots) {
    const std::optional<StoredResult> stored = ReadStoredResult(mapName);
    if (!stored)
        return std::nullopt;
    // The stored picture is the console program's TGA file, as the survey left it.
    PictureRecord record;
    // Nothing is taken from the call but the record; a record that gives no image is caught by the
    // null check below.
    DecodeTGA({reinterpret_cast<const uint8_t *>(stored->picture.constData()), std::size_t(stored->picture.size())},
              record);
    StoredSurvey survey;
    // The image shares the record's rows until copied.
    survey.picture = PictureImage(record).copy();
    if (survey.picture.isNull())
        return std::nullopt;
    if (stored->totals)
        survey.totals = SurveyTotals::FromLines(*stored->totals);
    if (const std::optional<QByteArray> ota = ReadMapOta(searchRoots, mapName)) {
        // A picture pixel is a map cell, so the picture's size serves as the map's size.
        survey.starts = ParseStartPositions(*ota, survey.picture.size());
        survey.facts = readMapFacts(std::string_view(ota->constData(), std::size_t(ota->size())));
    }
    return survey;
}
