#include "frontend/startpositions/StartPositions.h"

#include <QPainter>

#include <algorithm>

void PaintStartRings(QPainter &painter, const CellMapping &cells, const QList<StartPosition> &positions,
                     const QSize &mapCells, const QStringList &labels) {
    // Rings in proportion to the map, readable on the smallest and not swamping the largest; the same
    // size on the screen at every zoom.
    const int radius = std::clamp(std::min(mapCells.width(), mapCells.height()) / 24, 5, 16);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(std::max(8, radius + radius / 2));
    font.setBold(true);
    painter.setFont(font);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const StartPosition &position = positions[i];
        const QPointF centre = cells.cellCentre(position.cell);
        // A dark edge under a white ring: visible on bright terrain and dark alike.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 4));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(centre, radius, radius);
        QRectF box(centre.x() - 2 * radius, centre.y() - 2 * radius, 4 * radius, 4 * radius);
        const QString label = i < labels.size() ? labels[i] : QString::number(position.number);
        // A label wider than the ring's room stands beside the ring on a dark plate, the ring left empty:
        // over the ring its edge would cross the text.
        const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
        if (labelWidth > 4 * radius) {
            const int pad = std::max(2, radius / 3);
            box = QRectF(centre.x() + radius + 3, centre.y() - painter.fontMetrics().height() / 2.0,
                         labelWidth + 2 * pad, painter.fontMetrics().height());
            // Past the picture's right edge the plate would be cut off: it goes left of the ring instead,
            // unless there is even less room there.
            const double pictureLeft = cells.toScreen(QPointF(0, 0)).x();
            const double pictureRight = cells.toScreen(QPointF(mapCells.width(), 0)).x();
            const double leftEnd = centre.x() - radius - 3 - box.width();
            if (box.right() > pictureRight && pictureRight - box.right() < leftEnd - pictureLeft)
                box.moveLeft(leftEnd);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 190));
            painter.drawRoundedRect(box, 3, 3);
        }
        painter.setPen(Qt::black);
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, label);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, label);
    }
    painter.restore();
}

QImage DrawStartRings(const QImage &picture, const QList<StartPosition> &positions) {
    if (positions.isEmpty() || picture.isNull())
        return picture;
    QImage marked = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&marked);
    PaintStartRings(painter, CellMapping{}, positions, marked.size());
    return marked;
}
