/*
 * Keeps a map's survey picture in an HPI archive and takes it out again. Storing packs a picture
 * file under the map name plus ".tga"; extracting opens the archive at that same path and writes
 * the entry to a loose file beside it. The two sides agree through the path functions and the
 * entry name, so these must change together.
 */
#include "archives/ResultArchive.h"

#include "Platform.h"
#include "WorkFolder.h"

#include "hpiutil/hpiutil.h"

#include <QFile>

namespace {

// The byte array returned lives until the end of the full statement, so constData() on it stays
// valid for the HPI call it is passed to.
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

void StoreSurveyPicture(const QString &mapName, const QString &picturePath) {
    // Without a picture there is nothing to store, and packing an empty archive would replace the map's
    // last good result.
    if (!QFile::exists(picturePath))
        return;
    const uint32_t pack = HPICreate(nativePath(ResultArchivePath(mapName)).constData(), nullptr);
    if (pack == 0)
        return;
    HPIAddFile(pack, nativePath(mapName + QStringLiteral(".tga")).constData(),
               nativePath(picturePath).constData());
    HPIPackArchive(pack, HPI_METHOD_ZLIB);
}

StoredPicture ExtractStoredPicture(const QString &mapName) {
    const uint32_t archive = HPIOpen(nativePath(ResultArchivePath(mapName)).constData());
    if (archive == 0)
        return StoredPicture::None;
    const bool extracted = HPIExtractFile(archive, nativePath(mapName + QStringLiteral(".tga")).constData(),
                                          nativePath(ViewingCopyPath(mapName)).constData()) != 0;
    // Closes the archive on both outcomes, which is why the extraction's result is kept first.
    HPIClose(archive);
    return extracted ? StoredPicture::Extracted : StoredPicture::Failed;
}
