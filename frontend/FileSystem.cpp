#include "frontend/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString &programDirectoryOverride()
{
    static QString directory;
    return directory;
}

// The name of the entry of directory that equals name without regard to case, or an empty text.
QString findEntryNoCase(const QString &directory, const QString &name)
{
    for (const DirectoryEntry &entry : DirectoryEntries(directory))
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.name;
    return {};
}

} // namespace

QString ProgramDirectory()
{
    if (!programDirectoryOverride().isEmpty())
        return programDirectoryOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramDirectory(const QString &directory)
{
    programDirectoryOverride() = directory;
}

QString JoinPath(const QString &directory, const QString &name)
{
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

QVector<DirectoryEntry> DirectoryEntries(const QString &directory)
{
    QDir dir(directory);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QVector<DirectoryEntry> entries;
    entries.reserve(infos.size());
    for (const QFileInfo &info : infos)
        entries.push_back({info.fileName(), info.isDir() && !info.isSymLink()});
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        return QFile::encodeName(a.name) < QFile::encodeName(b.name);
    });
    return entries;
}

bool RenameWithoutReplacing(const QString &directory, const QString &from, const QString &to)
{
    const QString present = findEntryNoCase(directory, from);
    if (present.isEmpty() || !findEntryNoCase(directory, to).isEmpty())
        return false;
    return QFile::rename(JoinPath(directory, present), JoinPath(directory, to));
}
