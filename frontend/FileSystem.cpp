/*
 * Gives the front-end its program directory, joined paths, sorted directory listings and a rename
 * that refuses a taken name. Names are turned into the file system's own encoding where they are
 * sorted or looked up without regard to case.
 */
#include "frontend/FileSystem.h"

#include "base/PathIgnoringCase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

using namespace prospectra;

namespace {

QString &programDirectoryOverride()
{
    static QString directory;
    return directory;
}

std::string localName(const QString &name)
{
    return QFile::encodeName(name).toStdString();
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
    // Hidden and System bring in dot files and dangling links, which a plain listing leaves out.
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QVector<DirectoryEntry> entries;
    entries.reserve(infos.size());
    // A link to a folder is not marked as a directory.
    for (const QFileInfo &info : infos)
        entries.push_back({info.fileName(), info.isDir() && !info.isSymLink()});
    // Comparing encoded bytes gives the same order under any locale, with "B" before "a".
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        return QFile::encodeName(a.name) < QFile::encodeName(b.name);
    });
    return entries;
}

bool RenameWithoutReplacing(const QString &directory, const QString &from, const QString &to)
{
    const std::filesystem::path folder = localName(directory);
    const std::optional<std::string> present = prospectra::entryIgnoringCase(folder, localName(from));
    // The new name is looked up without regard to case too, so "A.txt" is refused while "a.txt"
    // exists.
    if (!present || prospectra::entryIgnoringCase(folder, localName(to)))
        return false;
    // The spelling found on disk is the one renamed, as from may differ from it in case.
    return QFile::rename(JoinPath(directory, QFile::decodeName(present->c_str())), JoinPath(directory, to));
}
