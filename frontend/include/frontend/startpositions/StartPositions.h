#pragma once
// The start positions of a map, from the ".ota" file beside its ".tnt" in the game's archives, and the
// numbered rings that mark them on a copy of the shown picture.
#include "frontend/startpositions/OtaStartPositions.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The ".ota" file of the map from the first of the archives whose "Maps" directory lists the map; none
// when that archive has no such file or it cannot be read.
std::optional<QByteArray> ReadMapOta(const QStringList &archives, const QString &mapName);

// Where a point of the picture, in cells (which are its pixels), shows on the screen. Whatever is drawn
// over the picture goes through it, so that rings, labels and lines keep their size whatever the picture's.
using PictureToScreen = std::function<QPointF(const QPointF &)>;

// The radius in screen pixels of the rings on a picture of that size.
int RingRadius(const QSize &picture);

// A ring of the radius centred on each position's cell, with the position's number inside or, where
// given, the label of the same index.
void PaintStartRings(QPainter &painter, const QList<StartPosition> &positions, int radius,
                     const PictureToScreen &toScreen, const QStringList &labels = {});

// A copy of the picture with a numbered ring at each position; the picture itself is left as it is.
// What the front-end reads of a map besides its picture, from the first archive whose "Maps" directory
// lists the map: its ".ota" as ReadMapOta gives it, and the width and height in cells its ".tnt" header
// gives (none when the header is cut short or gives no positive size).
struct MapFiles {
    std::optional<QByteArray> ota;
    std::optional<QSize> cells;
};
MapFiles ReadMapFiles(const QStringList &archives, const QString &mapName);

QImage DrawStartRings(const QImage &picture, const QList<StartPosition> &positions);
