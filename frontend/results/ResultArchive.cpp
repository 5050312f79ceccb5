#include "frontend/results/ResultArchive.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"
#include "frontend/ArchivedFile.h"

#include "hpiutil/hpiutil.h"

#include <QFile>

namespace {

// Far above the four lines of one survey; a file beyond it is no totals file of ours.
constexpr int32_t kMaxTotalsSize = 1 << 20;
// Far above the picture of the largest map, one pixel per cell; a file beyond it is no survey picture.
constexpr int32_t kMaxPictureSize = 1 << 28;

QByteArray nativePath(const QString &path) {
    return QFile::encodeName(path);
}

}  // namespace

QString ResultFolder() {
    return JoinPath(WorkDirectory(), QStringLiteral("Archive"));
}

QString ResultArchivePath(const QString &mapName) {
    return JoinPath(ResultFolder(), mapName + QStringLiteral(".hpi"));
}

QString ViewingCopyPath(const QString &mapName) {
    return JoinPath(ResultFolder(), mapName + QStringLiteral(".tga"));
}

void StoreSurveyPicture(const QString &mapName, const QString &picturePath, const QString &totalsPath) {
    // Without a picture there is nothing to store, and packing an empty archive would replace the map's
    // last good result.
    if (!QFile::exists(picturePath))
        return;
    const uint32_t pack = HPICreate(nativePath(ResultArchivePath(mapName)).constData(), nullptr);
    if (pack == 0)
        return;
    HPIAddFile(pack, nativePath(mapName + QStringLiteral(".tga")).constData(),
               nativePath(picturePath).constData());
    if (!totalsPath.isEmpty() && QFile::exists(totalsPath))
        HPIAddFile(pack, nativePath(mapName + QStringLiteral(".json")).constData(), nativePath(totalsPath).constData());
    HPIPackArchive(pack, HPI_METHOD_ZLIB);
}

StoredPicture ExtractStoredPicture(const QString &mapName) {
    const uint32_t archive = HPIOpen(nativePath(ResultArchivePath(mapName)).constData());
    if (archive == 0)
        return StoredPicture::None;
    const bool extracted = HPIExtractFile(archive, nativePath(mapName + QStringLiteral(".tga")).constData(),
                                          nativePath(ViewingCopyPath(mapName)).constData()) != 0;
    HPIClose(archive);
    return extracted ? StoredPicture::Extracted : StoredPicture::Failed;
}

std::optional<QByteArray> ReadStoredTotals(const QString &mapName) {
    const uint32_t archive = HPIOpen(nativePath(ResultArchivePath(mapName)).constData());
    if (archive == 0)
        return std::nullopt;
    std::optional<QByteArray> totals =
        ReadArchivedFile(archive, nativePath(mapName + QStringLiteral(".json")), kMaxTotalsSize);
    HPIClose(archive);
    return totals;
}

std::optional<StoredResult> ReadStoredResult(const QString &mapName) {
    const uint32_t archive = HPIOpen(nativePath(ResultArchivePath(mapName)).constData());
    if (archive == 0)
        return std::nullopt;
    std::optional<StoredResult> stored;
    if (std::optional<QByteArray> picture =
            ReadArchivedFile(archive, nativePath(mapName + QStringLiteral(".tga")), kMaxPictureSize))
        stored = StoredResult{std::move(*picture),
                              ReadArchivedFile(archive, nativePath(mapName + QStringLiteral(".json")), kMaxTotalsSize)};
    HPIClose(archive);
    return stored;
}
