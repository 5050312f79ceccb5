#pragma once
// The start-up archive scan: the two outside archives renamed while the front-end runs, the game's
// archives collected by extension, and each opened in turn.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "hpiutil/Archive.h"

// The two archives of another maker: the scans must not see them while the front-end runs.
struct HiddenArchive {
    QString closedName;
    QString runningName;
};
const HiddenArchive &FirstHiddenArchive();
const HiddenArchive &SecondHiddenArchive();

class ArchiveScan {
public:
    // Renames the first archive to its running name and, when that worked, the second. Remembers the
    // directory, so that the closing steps visit every game directory used during the run.
    void Hide(const QString &gameDirectory);
    // The closing steps' renames, in every remembered directory: the first archive back to its closed
    // name and, when that worked, the second.
    void GiveBack();
    const QStringList &Directories() const { return m_directories; }

    // Full paths of the archives directly in the game directory: those ending in "hpi", then "ufo",
    // then "gp3" (the map list's kinds in mapcollection/ArchiveOrder.h), each group in the order found.
    static QStringList Collect(const QString &gameDirectory);

    // Opens each archive in turn: a failure goes to failed (with the path), an open archive to
    // opened, and is closed again afterwards.
    static void Open(const QStringList &archives, const std::function<void(const prospectra::Archive &archive)> &opened,
                     const std::function<void(const QString &path)> &failed);

private:
    QStringList m_directories;
};

// What the window says in place of the picture when the scan of the game directory listed no map: that
// folder, and where in it the maps were looked for (archivesFound: how many archives Collect gave).
QString NoMapsText(const QString &gameDirectory, qsizetype archivesFound);
