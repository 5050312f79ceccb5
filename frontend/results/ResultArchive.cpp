#include "frontend/results/ResultArchive.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"
#include "frontend/ArchivedFile.h"

#include "hpiutil/Archive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace prospectra;

namespace {

// Far above the four lines of one survey; a file beyond it is no totals file of ours.
constexpr int32_t kMaxTotalsSize = 1 << 20;
// Far above the picture of the largest map, one pixel per cell; a file beyond it is no survey picture.
constexpr int32_t kMaxPictureSize = 1 << 28;

// The game folder names two results apart only for as many hex digits as this keeps of its hash.
constexpr qsizetype kFolderHashDigits = 16;

QByteArray nativePath(const QString &path) {
    return QFile::encodeName(path);
}

// The game folder whose results are kept; empty until one is chosen.
QString &resultsGameFolder() {
    static QString folder;
    return folder;
}

QString sharedResultFolder() {
    return JoinPath(WorkDirectory(), QStringLiteral("Archive"));
}

// The file naming the game folder whose results a result folder holds.
QString ownerFile(const QString &resultFolder) {
    return JoinPath(resultFolder, QStringLiteral("Game folder.txt"));
}

// One text for one folder however it was written: links, "." and ".." resolved where it exists.
QString canonicalFolder(const QString &folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

std::optional<QString> ownerOf(const QString &resultFolder) {
    QFile owner(ownerFile(resultFolder));
    if (!owner.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text = owner.readAll();
    if (text.endsWith('\n'))
        text.chop(1);
    return QFile::decodeName(text);
}

void writeOwner(const QString &resultFolder, const QString &gameFolder) {
    QFile owner(ownerFile(resultFolder));
    if (owner.open(QIODevice::WriteOnly | QIODevice::Truncate))
        owner.write(QFile::encodeName(gameFolder) + '\n');
}

}  // namespace

void UseResultsOf(const QString &gameDirectory) {
    resultsGameFolder() = canonicalFolder(gameDirectory);
    const QString shared = sharedResultFolder();
    QDir().mkpath(shared);
    // The first game folder takes the result folder itself, with the results it may hold from before
    // results were kept apart.
    if (!ownerOf(shared))
        writeOwner(shared, resultsGameFolder());
    const QString own = ResultFolder();
    if (own != shared && QDir().mkpath(own) && !ownerOf(own))
        writeOwner(own, resultsGameFolder());
}

QString ResultFolder() {
    const QString shared = sharedResultFolder();
    const QString game = resultsGameFolder();
    if (game.isEmpty() || ownerOf(shared).value_or(game) == game)
        return shared;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(game), QCryptographicHash::Sha256).toHex();
    return JoinPath(shared, QString::fromLatin1(hash.left(kFolderHashDigits)));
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
    QDir().mkpath(ResultFolder());
    prospectra::ArchiveBuild build =
        prospectra::ArchiveBuild::create(nativePath(ResultArchivePath(mapName)).toStdString());
    if (!build)
        return;
    build.addFile(nativePath(mapName + QStringLiteral(".tga")).constData(), nativePath(picturePath).constData());
    if (!totalsPath.isEmpty() && QFile::exists(totalsPath))
        build.addFile(nativePath(mapName + QStringLiteral(".json")).constData(), nativePath(totalsPath).constData());
    build.pack(HPI_METHOD_ZLIB);
}

StoredPicture ExtractStoredPicture(const QString &mapName) {
    const prospectra::Archive archive = prospectra::Archive::open(nativePath(ResultArchivePath(mapName)).toStdString());
    if (!archive)
        return StoredPicture::None;
    const bool extracted = archive.extractFile(nativePath(mapName + QStringLiteral(".tga")).constData(),
                                               nativePath(ViewingCopyPath(mapName)).constData());
    return extracted ? StoredPicture::Extracted : StoredPicture::Failed;
}

std::optional<QByteArray> ReadStoredTotals(const QString &mapName) {
    const prospectra::Archive archive = prospectra::Archive::open(nativePath(ResultArchivePath(mapName)).toStdString());
    if (!archive)
        return std::nullopt;
    return ReadArchivedFile(archive, nativePath(mapName + QStringLiteral(".json")), kMaxTotalsSize);
}

std::optional<StoredResult> ReadStoredResult(const QString &mapName) {
    const prospectra::Archive archive = prospectra::Archive::open(nativePath(ResultArchivePath(mapName)).toStdString());
    if (!archive)
        return std::nullopt;
    std::optional<StoredResult> stored;
    if (std::optional<QByteArray> picture =
            ReadArchivedFile(archive, nativePath(mapName + QStringLiteral(".tga")), kMaxPictureSize))
        stored = StoredResult{std::move(*picture),
                              ReadArchivedFile(archive, nativePath(mapName + QStringLiteral(".json")), kMaxTotalsSize)};
    return stored;
}
