#pragma once
// The map names of the game's archives, as the map list shows them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "hpiutil/Archive.h"

// The name of a map entry of an archive's "Maps" directory without its ".tnt" (in any case), or an
// empty text when the entry is no map or its name is not safe to list. Map names come from archives,
// which come from anywhere, and later become file names and command arguments: a name holding "/",
// "\", "..", a control character or a NUL is refused, so that no path can lead out of its folder.
QString MapNameOfEntry(const QByteArray &entryName);

// The map names of one open archive, in the order of its "Maps" directory.
QStringList ArchiveMapNames(const prospectra::Archive &archive);

// Where a name goes in a list of count entries (entryAt gives each) kept in ascending order without
// regard to case: after the entries that equal it.
int SortedInsertPosition(int count, const std::function<QString(int)> &entryAt, const QString &name);
