#pragma once
// The start positions of a map, from the ".ota" file beside its ".tnt" in the game's archives, and the
// numbered rings that mark them, over the shown picture or on a copy of it.
#include "frontend/PictureOverlay.h"
#include "frontend/startpositions/OtaStartPositions.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The ".ota" file of the map from the first of the archives whose "Maps" directory lists the map; none
// when that archive has no such file or it cannot be read.
std::optional<QByteArray> ReadMapOta(const QStringList &archives, const QString &mapName);

// Numbered rings at the positions of a map of mapCells, placed through cells and of a size that depends
// on the map's size alone.
void PaintStartRings(QPainter &painter, const CellMapping &cells, const QList<StartPosition> &positions,
                     const QSize &mapCells);

// A copy of the picture with a numbered ring at each position; the picture itself is left as it is.
QImage DrawStartRings(const QImage &picture, const QList<StartPosition> &positions);
