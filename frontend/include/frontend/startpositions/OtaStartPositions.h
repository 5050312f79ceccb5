#pragma once
// The start positions written in a map's ".ota" text. Only Qt Core: the text is outside input, and this
// part is also built on its own to be fuzzed.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>

struct StartPosition {
    int number = 0; // 1 to 10, as in StartPos1 ... StartPos10
    QPoint cell;    // in map cells, which are the picture's pixels
};

// The start positions of the "[Schema 0]" section's [specials] whose specialwhat is StartPos1 ...
// StartPos10, by number (the first of a number counts). XPos and ZPos are in pixels, 16 to a cell. Empty
// when the text is no definition-file text, has no such section, or any start position lies off a map of
// mapCells: a file that does not fit the map says nothing reliable about it.
QList<StartPosition> ParseStartPositions(const QByteArray &ota, const QSize &mapCells);
