/*
 * Turns the entries of an archive's "Maps" directory into the map names to list, and finds where a
 * name belongs in a sorted list. ArchiveMapNames walks the directory and passes each entry through
 * MapNameOfEntry, whose empty result means the entry is left out.
 */
#include "frontend/MapNames.h"

#include "frontend/GameDirectory.h"

#include <QFile>

#include "mapcollection/MapEntries.h"

using namespace prospectra;

QString MapNameOfEntry(const QByteArray &entryName)
{
    const std::string_view entry(entryName.constData(), size_t(entryName.size()));
    const std::string stem = prospectra::mapStemOfEntry(entry);
    if (stem.empty() || !prospectra::isListableMapEntry(entry))
        return {};
    return QFile::decodeName(QByteArray(stem.data(), qsizetype(stem.size())));
}

QStringList ArchiveMapNames(const prospectra::Archive &archive)
{
    QStringList names;
    // Serves as both cursor and end mark: 0 starts the walk, each call's result is handed to the
    // next, and 0 coming back ends it.
    int32_t next = 0;
    for (;;) {
        // Spaces before the call, so that the text of the entry ends where the library's NUL is.
        QByteArray buffer(HPI_MAX_NAME + 1, ' ');
        int32_t type = 0;
        int32_t size = 0;
        next = archive.dir(next, "Maps", buffer.data(), &type, &size);
        if (next == 0)
            break;
        const QString name = MapNameOfEntry(TextOfSpaceBuffer(buffer));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The list must already be sorted without regard to case. Equal names are passed over, so a new
// one lands behind them: "BETA" into alpha, beta, gamma gives 2.
int SortedInsertPosition(int count, const std::function<QString(int)> &entryAt, const QString &name)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (entryAt(middle).compare(name, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
