#include "frontend/startpositions/StartPositions.h"

#include "frontend/MapNames.h"
#include "frontend/ArchivedFile.h"

#include "hpiutil/hpiutil.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

namespace {

// A map's .ota is a few kilobytes; anything far larger is no .ota of a map.
constexpr int32_t kMaxOtaSize = 1 << 20;

}  // namespace

std::optional<QByteArray> ReadMapOta(const QStringList &archives, const QString &mapName) {
    for (const QString &path : archives) {
        const uint32_t archive = HPIOpen(QFile::encodeName(path).constData());
        if (archive == 0)
            continue;
        std::optional<QByteArray> ota;
        const bool holdsMap = ArchiveMapNames(archive).contains(mapName);
        if (holdsMap)
            ota = ReadArchivedFile(archive, "Maps\\" + QFile::encodeName(mapName) + ".ota", kMaxOtaSize);
        HPIClose(archive);
        if (holdsMap)
            return ota;
    }
    return std::nullopt;
}

void PaintStartRings(QPainter &painter, const CellMapping &cells, const QList<StartPosition> &positions,
                     const QSize &mapCells) {
    // Rings in proportion to the map, readable on the smallest and not swamping the largest; the same
    // size on the screen at every zoom.
    const int radius = std::clamp(std::min(mapCells.width(), mapCells.height()) / 24, 5, 16);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(std::max(8, radius + radius / 2));
    font.setBold(true);
    painter.setFont(font);
    for (const StartPosition &position : positions) {
        const QPointF centre = cells.cellCentre(position.cell);
        // A dark edge under a white ring: visible on bright terrain and dark alike.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 4));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(centre, radius, radius);
        const QRectF box(centre.x() - 2 * radius, centre.y() - 2 * radius, 4 * radius, 4 * radius);
        const QString number = QString::number(position.number);
        painter.setPen(Qt::black);
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, number);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, number);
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
