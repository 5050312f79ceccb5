#pragma once
// The stored survey pictures: one archive per map in the result folder "Archive" of the program
// directory, holding the picture as M.tga at its root, and beside it the survey's totals as M.json when
// the survey left them.
#include <QByteArray>
#include <QString>

#include <optional>

QString ResultFolder();
QString ResultArchivePath(const QString &mapName);
QString ViewingCopyPath(const QString &mapName);
// The totals the console runs of a survey append to: M.json in the work folder, beside the picture.
QString SurveyTotalsPath(const QString &mapName);

// Stores the survey picture of the map (program directory + M.tga) as the map's result archive,
// replacing an older one only once the new archive is complete. The survey's totals go in beside the
// picture when they exist. Without a picture nothing changes. Failures are silent.
void Create_Archive(const QString &mapName);

enum class StoredPicture {
    None,       // the map has no result archive
    Failed,     // it has one, but its picture could not be taken out
    Extracted,  // the viewing copy is in the result folder
};
// Takes the stored picture of the map out into its viewing copy.
StoredPicture ExtractStoredPicture(const QString &mapName);

// The stored totals of the map: none when it has no result archive or the archive holds no totals (made
// before totals existed, or by the original program).
std::optional<QByteArray> ReadStoredTotals(const QString &mapName);
