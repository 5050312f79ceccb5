#pragma once
// The numbered rings that mark a map's start positions, over the shown picture or on a copy of it.
#include "frontend/PictureOverlay.h"
#include "frontend/startpositions/OtaStartPositions.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Numbered rings at the positions of a map of mapCells, placed through cells and of a size that depends
// on the map's size alone. Where labels has an entry for a position (same index), it is shown instead of
// the number, in the ring or beside it as StartRingLayout places it.
void PaintStartRings(QPainter &painter, const CellMapping &cells, const QList<StartPosition> &positions,
                     const QSize &mapCells, const QStringList &labels = {});

// A copy of the picture with a numbered ring at each position; the picture itself is left as it is.
QImage DrawStartRings(const QImage &picture, const QList<StartPosition> &positions);
