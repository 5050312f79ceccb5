#include "frontend/startpositions/SpotRings.h"

#include <QPainter>

QRectF SpotRingBox(const CellMapping &cells, const SpotMark &spot) {
    // A spot's position averages cell coordinates; the cells' middles are half a cell further on.
    const QPointF centre = cells.toScreen(spot.cell + QPointF(0.5, 0.5));
    return QRectF(centre - QPointF(kSpotRingRadius, kSpotRingRadius), QSizeF(2 * kSpotRingRadius, 2 * kSpotRingRadius));
}

void PaintSpotRings(QPainter &painter, const CellMapping &cells, const QList<SpotMark> &spots) {
    if (spots.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // The start rings' look, a dark edge under a light ring, in a yellow that tells a spot from a start.
    for (qsizetype i = 0; i < spots.size(); ++i) {
        const QRectF box = SpotRingBox(cells, spots[i]);
        painter.setBrush(QColor(0, 0, 0, 120));
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(box);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 230, 80), 1.5));
        painter.drawEllipse(box);
        painter.drawText(box, Qt::AlignCenter, QString::number(i + 1));
    }
    painter.restore();
}
