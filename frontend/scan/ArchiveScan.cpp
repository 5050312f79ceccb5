/*
 * Renames two archives of a game folder out of the way and back, lists a folder's archives in
 * search order, opens them through callbacks, and words the message for a search that found no
 * maps. Hide records the folders it is given and GiveBack walks that record, so both must be
 * called on the same object. Collect's result has the form Open takes, but the caller has to pass
 * it on.
 */
#include "frontend/scan/ArchiveScan.h"

#include "frontend/FileSystem.h"
#include "frontend/FindFiles.h"

#include <QFile>
#include <QFileInfo>

#include "mapcollection/ArchiveOrder.h"

#include <string>
#include <vector>

using namespace prospectra;

const HiddenArchive &FirstHiddenArchive()
{
    static const HiddenArchive archive{QStringLiteral("TAMEChpi2000b.hpi"), QStringLiteral("TAMEChpi2000b.tmp")};
    return archive;
}

const HiddenArchive &SecondHiddenArchive()
{
    static const HiddenArchive archive{QStringLiteral("Tamechpi2000.hpi"), QStringLiteral("Tamechpi2000.tmp")};
    return archive;
}

void ArchiveScan::Hide(const QString &gameDirectory)
{
    // Recorded once, and before the renames, so GiveBack tries the folder whatever their outcome.
    if (!m_directories.contains(gameDirectory))
        m_directories << gameDirectory;
    // The second archive is renamed only after the first rename reports success.
    if (RenameWithoutReplacing(gameDirectory, FirstHiddenArchive().closedName, FirstHiddenArchive().runningName))
        RenameWithoutReplacing(gameDirectory, SecondHiddenArchive().closedName, SecondHiddenArchive().runningName);
}

void ArchiveScan::GiveBack()
{
    // The record is not emptied, so a later call goes over the same folders again.
    for (const QString &directory : m_directories) {
        if (RenameWithoutReplacing(directory, FirstHiddenArchive().runningName, FirstHiddenArchive().closedName))
            RenameWithoutReplacing(directory, SecondHiddenArchive().runningName, SecondHiddenArchive().closedName);
    }
}

QStringList ArchiveScan::Collect(const QString &gameDirectory)
{
    // Every file of the folder, in the order found; the map list's kinds of archive pick and order them.
    const QStringList files = findFiles(gameDirectory, QString());
    // Must stay parallel to files: the search order comes back as indexes into names and is used
    // to pick from files.
    std::vector<std::string> names;
    for (const QString &file : files)
        names.push_back(QFile::encodeName(file).toStdString());
    QStringList archives;
    for (const size_t archive : prospectra::archiveSearchOrder(names, prospectra::kMapListArchiveKinds))
        archives << files[qsizetype(archive)];
    return archives;
}

void ArchiveScan::Open(const QStringList &archives, const std::function<void(const prospectra::Archive &archive)> &opened,
                       const std::function<void(const QString &path)> &failed)
{
    for (const QString &path : archives) {
        const prospectra::Archive archive = prospectra::Archive::open(QFile::encodeName(path).toStdString());
        if (!archive) {
            failed(path);
            continue;
        }
        // The archive lives for this pass of the loop only, so the callback must not keep the
        // reference.
        opened(archive);
    }
}

QString NoMapsText(const QString &gameDirectory, qsizetype archivesFound)
{
    // Joined, not formatted: a folder name may hold anything, "%1" included.
    QString text = QStringLiteral("No maps were found in ") + gameDirectory + QStringLiteral(".\n");
    // Checked before the count, so a missing folder is reported as such even with archivesFound at
    // 0.
    if (!QFileInfo(gameDirectory).isDir())
        text += QStringLiteral("There is no such folder.");
    else if (archivesFound == 0)
        text += QStringLiteral("The maps are listed from the \"Maps\" folder of the .hpi, .ufo and .gp3 archives "
                               "directly in it, and it holds none.");
    else
        text += QStringLiteral("The maps are listed from the \"Maps\" folder of the .hpi, .ufo and .gp3 archives "
                               "directly in it; none of its ") +
                QString::number(archivesFound) +
                (archivesFound == 1 ? QStringLiteral(" archive holds one.") : QStringLiteral(" archives holds one."));
    return text + QStringLiteral("\nChoose the game's folder with Options > Change TA install Path.");
}
