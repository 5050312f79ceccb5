#pragma once
// What the front-end reads of a map besides its picture: its ".ota" and the size its ".tnt" header gives,
// found where the console program finds them when the front-end runs it, so that the rings, territories,
// facts and shares always describe the file the picture's totals were counted with.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include "terrain/MapLand.h"

#include <optional>

// The folders the console program searches when the front-end runs it, in its order: the work folder it
// runs in, then the game folder.
QStringList MapSearchRoots(const QString &gameDirectory);

// The map's ".ota" (folder "maps", the map's name with ".ota"), found as the console program finds it:
// in each search root in turn, the loose file, then the file under "maps", then the archives of that root
// by extension (.gp3, .gpf, .ccx, .ufo, .hpi). None when there is none or it cannot be read. An archive
// that cannot be opened is passed over, as the batch does: the console program's survey fails on it, so
// no picture can disagree.
std::optional<QByteArray> ReadMapOta(const QStringList &searchRoots, const QString &mapName);

// The map's ".ota" as ReadMapOta gives it, and the width and height in cells of its ".tnt" header, found
// the same way (none when the header is cut short or gives no positive size). With its land, the map's
// ground and the territories by land of the .ota's starts, as the console program's totals count them
// (none when the map cannot be read whole).
struct MapFiles {
    std::optional<QByteArray> ota;
    std::optional<QSize> cells;
    std::optional<prospectra::MapLand> land;
};
MapFiles ReadMapFiles(const QStringList &searchRoots, const QString &mapName);
