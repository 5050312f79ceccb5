#include "frontend/startpositions/StartPositions.h"

#include "frontend/MapNames.h"
#include "frontend/ArchivedFile.h"

#include "base/ByteReader.h"
#include "hpiutil/hpiutil.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

namespace {

// A map's .ota is a few kilobytes; anything far larger is no .ota of a map.
constexpr int32_t kMaxOtaSize = 1 << 20;

}  // namespace

namespace {

// The .tnt header's width and height, after its first field.
constexpr int32_t kTntSizeEnd = 12;

// Calls `read` with the first of the archives whose "Maps" directory lists the map, and the map's path
// in it without extension.
template <class Read>
void readFromMapArchive(const QStringList &archives, const QString &mapName, Read read) {
    for (const QString &path : archives) {
        const uint32_t archive = HPIOpen(QFile::encodeName(path).constData());
        if (archive == 0)
            continue;
        const bool holdsMap = ArchiveMapNames(archive).contains(mapName);
        if (holdsMap)
            read(archive, "Maps\\" + QFile::encodeName(mapName));
        HPIClose(archive);
        if (holdsMap)
            return;
    }
}

std::optional<QSize> tntCells(const QByteArray &start) {
    base::ByteReader in(std::span(reinterpret_cast<const uint8_t *>(start.constData()), size_t(start.size())));
    int32_t width = 0;
    int32_t height = 0;
    if (!(in.skip(4) && in.i32le(width) && in.i32le(height)) || width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}

}  // namespace

std::optional<QByteArray> ReadMapOta(const QStringList &archives, const QString &mapName) {
    std::optional<QByteArray> ota;
    readFromMapArchive(archives, mapName, [&](uint32_t archive, const QByteArray &stem) {
        ota = ReadArchivedFile(archive, stem + ".ota", kMaxOtaSize);
    });
    return ota;
}

MapFiles ReadMapFiles(const QStringList &archives, const QString &mapName) {
    MapFiles files;
    readFromMapArchive(archives, mapName, [&](uint32_t archive, const QByteArray &stem) {
        files.ota = ReadArchivedFile(archive, stem + ".ota", kMaxOtaSize);
        if (const std::optional<QByteArray> start = ReadArchivedFileStart(archive, stem + ".tnt", kTntSizeEnd))
            files.cells = tntCells(*start);
    });
    return files;
}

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
