#include "frontend/startpositions/StartPositions.h"

#include "frontend/startpositions/StartRingLayout.h"

#include <QPainter>

void PaintStartRings(QPainter &painter, const CellMapping &cells, const QList<StartPosition> &positions,
                     const QSize &mapCells, const QStringList &labels) {
    const StartRingLayout layout = LayOutStartRings(painter.font(), cells, positions, mapCells, labels);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(layout.font);
    // A dark edge under a white ring: visible on bright terrain and dark alike.
    painter.setBrush(Qt::NoBrush);
    for (const QRectF &ring : layout.rings) {
        painter.setPen(QPen(Qt::black, 4));
        painter.drawEllipse(ring.center(), layout.radius, layout.radius);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(ring.center(), layout.radius, layout.radius);
    }
    for (const StartLabelPlace &label : layout.labels)
        if (label.leader) {
            painter.setPen(QPen(Qt::black, 3));
            painter.drawLine(*label.leader);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(*label.leader);
        }
    for (const StartLabelPlace &label : layout.labels) {
        if (label.text.isEmpty())
            continue;
        // A label wider than the ring's room stands beside the ring on a dark plate, the ring left empty:
        // over the ring its edge would cross the text.
        if (label.onPlate) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 190));
            painter.drawRoundedRect(label.box, 3, 3);
        }
        // In a ring the box holds the text's shadow too.
        const QRectF box = label.onPlate ? label.box : label.box.adjusted(0, 0, -1, -1);
        painter.setPen(Qt::black);
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, label.text);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, label.text);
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
