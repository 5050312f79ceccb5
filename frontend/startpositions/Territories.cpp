#include "frontend/startpositions/Territories.h"

#include "maps/StartShares.h"

#include <QPainter>

#include <vector>

using namespace prospectra;

namespace {

// The number in `starts` of the start owning each cell, row by row.
std::vector<uint8_t> owners(const std::vector<MapStart> &starts, const QSize &cells) {
    std::vector<uint8_t> owner(size_t(cells.width()) * size_t(cells.height()));
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x)
            owner[size_t(y) * size_t(cells.width()) + size_t(x)] = uint8_t(nearestStart(starts, x, y));
    return owner;
}

// Adds the runs of edges along one line: `differs(i)` tells whether the edge at step i of `length` is a
// border, `segment(from, to)` makes the line of steps from to to.
template <class Differs, class Segment>
void addRuns(QList<QLine> &lines, int length, Differs differs, Segment segment) {
    int runStart = -1;
    for (int i = 0; i <= length; ++i) {
        const bool border = i < length && differs(i);
        if (border && runStart < 0)
            runStart = i;
        if (!border && runStart >= 0) {
            lines.append(segment(runStart, i));
            runStart = -1;
        }
    }
}

// The edges between cells of different owners, neither of them kNoStart.
QList<QLine> bordersOf(const std::vector<uint8_t> &owner, const QSize &cells) {
    QList<QLine> lines;
    const int width = cells.width();
    const auto at = [&](int x, int y) { return owner[size_t(y) * size_t(width) + size_t(x)]; };
    const auto differ = [](uint8_t a, uint8_t b) { return a != b && a != kNoStart && b != kNoStart; };
    // Between columns x - 1 and x, down the map; between rows y - 1 and y, across it.
    for (int x = 1; x < width; ++x)
        addRuns(lines, cells.height(), [&](int y) { return differ(at(x - 1, y), at(x, y)); },
                [x](int from, int to) { return QLine(x, from, x, to); });
    for (int y = 1; y < cells.height(); ++y)
        addRuns(lines, width, [&](int x) { return differ(at(x, y - 1), at(x, y)); },
                [y](int from, int to) { return QLine(from, y, to, y); });
    return lines;
}

}  // namespace

QList<QLine> TerritoryBorders(const QList<StartPosition> &positions, const QSize &cells) {
    if (positions.size() < 2 || cells.isEmpty())
        return {};
    std::vector<MapStart> starts;
    for (const StartPosition &position : positions)
        starts.push_back({position.number, position.cell.x(), position.cell.y()});
    return bordersOf(owners(starts, cells), cells);
}

QList<QLine> LandTerritoryBorders(const LandReach &reach) {
    const QSize cells(reach.width, reach.height);
    if (cells.isEmpty() || reach.owner.size() != size_t(reach.width) * size_t(reach.height))
        return {};
    return bordersOf(reach.owner, cells);
}

void PaintTerritoryBorders(QPainter &painter, const CellMapping &cells, const QList<QLine> &borders) {
    if (borders.isEmpty())
        return;
    painter.save();
    QList<QLineF> shown;
    shown.reserve(borders.size());
    for (const QLine &border : borders)
        shown.append(QLineF(cells.toScreen(border.p1()), cells.toScreen(border.p2())));
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(shown);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(shown);
    painter.restore();
}

QStringList ShareLabels(const QList<StartPosition> &positions, const QList<StartTotal> &shares) {
    qint64 sum = 0;
    for (const StartTotal &share : shares)
        sum += share.total;
    QStringList labels;
    for (const StartPosition &position : positions) {
        QString label = QString::number(position.number);
        for (const StartTotal &share : shares)
            if (share.number == position.number && sum > 0 && share.total >= 0)
                label += QStringLiteral(" · %1 %").arg(sharePercent(share.total, sum));
        labels.append(label);
    }
    return labels;
}
