/*
 * Converts the starts that readStartPositions finds in .ota bytes to Qt types, keeping their
 * order.
 */
#include "frontend/startpositions/OtaStartPositions.h"

#include "maps/OtaFile.h"

#include <string_view>

using namespace prospectra;

QList<StartPosition> ParseStartPositions(const QByteArray &ota, const QSize &mapCells) {
    QList<StartPosition> positions;
    // Views the bytes of ota without copying them.
    const std::string_view text(ota.constData(), size_t(ota.size()));
    for (const MapStart &start : readStartPositions(text, mapCells.width(), mapCells.height()))
        positions.append({start.number, QPoint(start.x, start.y)});
    return positions;
}
