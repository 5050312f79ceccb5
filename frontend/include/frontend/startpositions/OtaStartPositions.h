#pragma once
// The start positions written in a map's ".ota" text, in the front-end's terms.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>

struct StartPosition {
    int number = 0; // 1 to 10, as in StartPos1 ... StartPos10
    QPoint cell;    // in map cells, which are the picture's pixels
};

// The maps library's start positions of the text for a map of mapCells (see readStartPositions): empty
// when the text is broken, has none, or any of them lies off the map.
QList<StartPosition> ParseStartPositions(const QByteArray &ota, const QSize &mapCells);
