#pragma once
// The stored survey pictures: one archive per map in the result folder "Archive" of the program
// directory, holding the picture as M.tga at its root.
#include <QString>

QString ResultFolder();
QString ResultArchivePath(const QString &mapName);
QString ViewingCopyPath(const QString &mapName);

// Stores the survey picture of the map (the file at picturePath) as M.tga in the map's result archive,
// replacing an older one only once the new archive is complete. Without a picture nothing changes.
// Failures are silent.
void StoreSurveyPicture(const QString &mapName, const QString &picturePath);

enum class StoredPicture {
    None,       // the map has no result archive
    Failed,     // it has one, but its picture could not be taken out
    Extracted,  // the viewing copy is in the result folder
};
// Takes the stored picture of the map out into its viewing copy.
StoredPicture ExtractStoredPicture(const QString &mapName);
