#pragma once
// Where the start rings and their labels go on the screen. Rings stand at their starts; a label stands
// in its ring when it fits there, or else on a plate beside it, and no label covers another label or a
// ring other than its own: crowded starts push plates further out, with a line back to their ring.
#include "frontend/PictureOverlay.h"
#include "frontend/startpositions/OtaStartPositions.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct StartLabelPlace {
    QString text;                 // the label as given, the start's number alone when only that had room,
                                  // or empty when not even that had room
    QRectF box;                   // where the text is drawn centred: in the ring, or the plate
    bool onPlate = false;
    std::optional<QLineF> leader; // from the ring's edge to a plate that stands off from it
};

struct StartRingLayout {
    double radius = 0;              // of each ring, in box pixels
    QFont font;                     // of the labels
    QList<QRectF> rings;            // the square around each ring, its dark edge included
    QList<StartLabelPlace> labels;  // one per ring, same index
};

// Rings in proportion to the map, readable on the smallest and not swamping the largest; the same size
// on the screen at every zoom.
int StartRingRadius(const QSize &mapCells);

// The rings of the positions of a map of mapCells, placed through cells, and their labels in baseFont
// made to the rings' size; labels[i] (or the number, where labels has no entry) for positions[i]. A
// plate stays on the picture.
StartRingLayout LayOutStartRings(const QFont &baseFont, const CellMapping &cells,
                                 const QList<StartPosition> &positions, const QSize &mapCells,
                                 const QStringList &labels);
