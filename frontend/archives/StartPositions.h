#pragma once
// The start positions of a map, from the ".ota" file beside its ".tnt" in the game's archives, and the
// numbered rings that mark them on a copy of the shown picture.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct StartPosition {
    int number = 0; // 1 to 10, as in StartPos1 ... StartPos10
    QPoint cell;    // in map cells, which are the picture's pixels
};

// The start positions of the "[Schema 0]" section's [specials] whose specialwhat is StartPos1 ...
// StartPos10, by number (the first of a number counts). XPos and ZPos are in pixels, 16 to a cell. Empty
// when the text is no definition-file text, has no such section, or any start position lies off a map of
// mapCells: a file that does not fit the map says nothing reliable about it.
QList<StartPosition> ParseStartPositions(const QByteArray &ota, const QSize &mapCells);

// The ".ota" file of the map from the first of the archives whose "Maps" directory lists the map; none
// when that archive has no such file or it cannot be read.
std::optional<QByteArray> ReadMapOta(const QStringList &archives, const QString &mapName);

// A copy of the picture with a numbered ring at each position; the picture itself is left as it is.
QImage DrawStartRings(const QImage &picture, const QList<StartPosition> &positions);
