#pragma once
// What is drawn over the shown picture (start rings, and whatever else marks places on the map) goes
// through a CellMapping from map cells to the picture box's pixels. Overlays draw in those pixels at
// their own size, so that a ring or a label stays as large on the screen at every zoom; only its place
// follows the map.
#include <QPoint>
#include <QPointF>

#include <functional>

class QPainter;

struct CellMapping {
    double zoom = 1;   // box pixels per map cell
    QPointF origin;    // the box pixel of the picture's top-left corner

    // A point in map cells (cell (x, y) covers x to x + 1, y to y + 1) in box pixels.
    QPointF toScreen(QPointF cell) const { return origin + cell * zoom; }
    QPointF cellCentre(QPoint cell) const { return toScreen(QPointF(cell) + QPointF(0.5, 0.5)); }
};

// Paints one layer over the picture; called on every repaint of the box, in the order given to it.
using PictureOverlay = std::function<void(QPainter &painter, const CellMapping &cells)>;
