#include "frontend/FindFiles.h"

#include "frontend/FileSystem.h"

QStringList findFiles(const QString &directory, const QString &extension)
{
    QString base = directory.trimmed();
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    QStringList files;
    // Names are taken as they are: a name here may end in a space, which the original platform could not hold.
    for (const DirectoryEntry &entry : DirectoryEntries(base))
        if (!entry.isDirectory && entry.name.endsWith(extension, Qt::CaseInsensitive))
            files << base + entry.name;
    return files;
}
