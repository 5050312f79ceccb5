#pragma once
// The stored survey pictures: one archive per map in the result folder, holding the picture as M.tga at
// its root, and beside it the survey's totals as M.json when the survey left them.
//
// Results are kept per game folder, since two folders may hold different maps of one name. The first
// game folder the front-end works on keeps its results in "Archive" of the work folder itself, which
// names that game folder in "Archive/Game folder.txt"; every other game folder keeps them in a folder of
// "Archive" named by the first 16 hex digits of the SHA-256 of its canonical path, beside the same note.
#include <QByteArray>
#include <QString>

#include <optional>

// From now on the results are those of this game folder (written any way: it is made canonical); makes
// its result folder. Until it is first called, the results are those of "Archive" itself.
void UseResultsOf(const QString &gameDirectory);
QString ResultFolder();
QString ResultArchivePath(const QString &mapName);
QString ViewingCopyPath(const QString &mapName);

// Stores the survey picture of the map (the file at picturePath) as M.tga in the map's result archive,
// and beside it the survey's totals (the file at totalsPath) as M.json when that file exists, replacing
// an older archive only once the new one is complete. Without a picture nothing changes. Failures are
// silent.
void StoreSurveyPicture(const QString &mapName, const QString &picturePath, const QString &totalsPath = {});

enum class StoredPicture {
    None,       // the map has no result archive
    Failed,     // it has one, but its picture could not be taken out
    Extracted,  // the viewing copy is in the result folder
};
// Takes the stored picture of the map out into its viewing copy.
StoredPicture ExtractStoredPicture(const QString &mapName);

// A map's stored survey as its result archive holds it, read in one open: the picture file's bytes and
// the totals beside them.
struct StoredResult {
    QByteArray picture;
    std::optional<QByteArray> totals; // none in an archive made before totals existed
};
// None when the map has no result archive or its picture cannot be read.
std::optional<StoredResult> ReadStoredResult(const QString &mapName);

// The stored totals of the map: none when it has no result archive or the archive holds no totals (made
// before totals existed, or by the original program).
std::optional<QByteArray> ReadStoredTotals(const QString &mapName);
