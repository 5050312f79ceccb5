#pragma once
// The front-end's program directory and the directory operations it needs, in one place.
#include <QString>
#include <QStringList>
#include <QVector>

struct DirectoryEntry {
    QString name;
    bool isDirectory = false;
};

// The directory of the visual-prospectra program (tests may point it elsewhere).
QString ProgramDirectory();
void SetProgramDirectory(const QString &directory);

// Joins a directory and a name with one separator.
QString JoinPath(const QString &directory, const QString &name);

// Every entry of a directory but "." and "..", sorted by the bytes of their names so that every run
// sees the same order. Symbolic links to directories count as files, so that a scan never loops.
QVector<DirectoryEntry> DirectoryEntries(const QString &directory);

// Gives the file that is named `from` (without regard to case, as on the original platform) the name
// `to`. Fails when there is no such file or when a file named `to` (in any case) exists already. Names are
// looked up as base/PathIgnoringCase.h does.
bool RenameWithoutReplacing(const QString &directory, const QString &from, const QString &to);
