#include "frontend/startpositions/StartRingLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace {

// Half the width of the dark pen under each ring.
constexpr double kRingEdge = 2;
// Between a ring's edge and a plate beside it.
constexpr double kGap = 1;
// How many plate heights further out than beside its ring a plate may stand, and how many plate
// sizes along a side it may slide: beyond that a label is too far from its ring to be read as its.
constexpr int kFarthestStep = 12;
constexpr int kFarthestSlide = 4;
// The directions tried around a ring beyond its sides and corners.
constexpr int kDirections = 24;

// Whether the segment meets the rectangle, its edges included: the part of the segment left after
// clipping it to the rectangle's four sides in turn is not empty.
bool crosses(const QLineF &line, const QRectF &rect) {
    double enter = 0, leave = 1;
    const QPointF delta = line.p2() - line.p1();
    // Each side as "p * t <= q": the segment's point at t lies on the rectangle's side of it.
    const double sides[4][2] = {{-delta.x(), line.x1() - rect.left()}, {delta.x(), rect.right() - line.x1()},
                                {-delta.y(), line.y1() - rect.top()}, {delta.y(), rect.bottom() - line.y1()}};
    for (const auto &[p, q] : sides) {
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    return enter <= leave;
}

class Placer {
public:
    Placer(const QList<QRectF> &rings, const QRectF &picture) : m_rings(rings), m_picture(picture) {}

    // A label in ring `own` may lie over that ring alone.
    bool freeInRing(const QRectF &box, qsizetype own) const {
        return freeOfLabels(box) && freeOfRings(box, own);
    }

    bool freeForPlate(const QRectF &box) const {
        return m_picture.contains(box) && freeOfLabels(box) && freeOfRings(box, -1);
    }

    // A thin line may pass over rings, or no start amid others could be labelled; it passes no label.
    bool leaderIsClear(const QLineF &leader) const {
        for (const QRectF &taken : m_taken)
            if (crosses(leader, taken))
                return false;
        return true;
    }

    void take(const QRectF &box, const std::optional<QLineF> &leader) {
        m_taken.append(box);
        if (leader)
            m_leaders.append(*leader);
    }

private:
    bool freeOfLabels(const QRectF &box) const {
        for (const QRectF &taken : m_taken)
            if (taken.intersects(box))
                return false;
        for (const QLineF &leader : m_leaders)
            if (crosses(leader, box))
                return false;
        return true;
    }

    bool freeOfRings(const QRectF &box, qsizetype own) const {
        for (qsizetype i = 0; i < m_rings.size(); ++i)
            if (i != own && m_rings[i].intersects(box))
                return false;
        return true;
    }

    QList<QRectF> m_rings;
    QRectF m_picture;
    QList<QRectF> m_taken;
    QList<QLineF> m_leaders;
};

// The places a plate of `size` may take around a ring at `centre` of outer radius `reach`, nearest
// first: beside it right and left (where the eye looks first), over and under it, at its corners; then
// the same further out, and slid along each side.
QList<QRectF> platePlaces(const QPointF &centre, double reach, const QSizeF &size) {
    QList<QRectF> places;
    const double w = size.width(), h = size.height();
    for (int step = 0; step <= kFarthestStep; ++step) {
        const double d = reach + kGap + step * h;
        const double diagonal = d / std::numbers::sqrt2;
        const QRectF right(centre.x() + d, centre.y() - h / 2, w, h);
        const QRectF left(centre.x() - d - w, centre.y() - h / 2, w, h);
        const QRectF above(centre.x() - w / 2, centre.y() - d - h, w, h);
        const QRectF below(centre.x() - w / 2, centre.y() + d, w, h);
        places << right << left << above << below;
        places << QRectF(centre.x() + diagonal, centre.y() - diagonal - h, w, h)
               << QRectF(centre.x() + diagonal, centre.y() + diagonal, w, h)
               << QRectF(centre.x() - diagonal - w, centre.y() - diagonal - h, w, h)
               << QRectF(centre.x() - diagonal - w, centre.y() + diagonal, w, h);
        for (int slide = 1; slide <= std::min(step, kFarthestSlide); ++slide)
            for (const int sign : {-1, 1}) {
                places << right.translated(0, sign * slide * h) << left.translated(0, sign * slide * h)
                       << above.translated(sign * slide * w / 2, 0) << below.translated(sign * slide * w / 2, 0);
            }
        // Further out, every direction: the plate's nearest edge at the distance.
        for (int k = 0; step > 0 && k < kDirections; ++k) {
            const double angle = 2 * std::numbers::pi * k / kDirections;
            const QPointF u(std::cos(angle), std::sin(angle));
            const double toEdge = std::min(std::abs(u.x()) > 1e-9 ? w / 2 / std::abs(u.x()) : w,
                                           std::abs(u.y()) > 1e-9 ? h / 2 / std::abs(u.y()) : h);
            places << QRectF(centre + (d + toEdge) * u - QPointF(w / 2, h / 2), size);
        }
    }
    return places;
}

// From the ring's edge to the nearest point of a plate that does not stand beside it.
std::optional<QLineF> leaderTo(const QRectF &plate, const QPointF &centre, double reach) {
    const QPointF nearest(std::clamp(centre.x(), plate.left(), plate.right()),
                          std::clamp(centre.y(), plate.top(), plate.bottom()));
    const QLineF toPlate(centre, nearest);
    if (toPlate.length() <= reach + kGap + 1)
        return std::nullopt;
    return QLineF(toPlate.pointAt(reach / toPlate.length()), nearest);
}

}  // namespace

int StartRingRadius(const QSize &mapCells) {
    return std::clamp(std::min(mapCells.width(), mapCells.height()) / 24, 5, 16);
}

namespace {

struct Label {
    QPointF centre;
    QString text;   // as given
    QString number;
};

// Places the labels one by one in the order given, each at the first place free of every ring but its
// own and of the labels placed before it: its text in its ring or on a plate beside it, else its number
// there, else nowhere.
QList<StartLabelPlace> placeLabels(const QList<Label> &labels, const QList<qsizetype> &order,
                                   const QList<QRectF> &rings, const QRectF &picture, const QFontMetricsF &metrics,
                                   int radius) {
    const double reach = radius + kRingEdge;
    const int pad = std::max(2, radius / 3);
    Placer placer(rings, picture);
    QList<StartLabelPlace> places(labels.size());
    for (const qsizetype i : order) {
        const Label &label = labels[i];
        QStringList texts{label.text};
        if (label.text != label.number)
            texts << label.number;
        StartLabelPlace place;
        for (const QString &text : texts) {
            const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
            // A label as narrow as the ring's room stands in the ring, its shadow a pixel below and right.
            if (textSize.width() <= 4 * radius) {
                const QRectF inRing(label.centre - QPointF(textSize.width(), textSize.height()) / 2,
                                    textSize + QSizeF(1, 1));
                if (placer.freeInRing(inRing, i)) {
                    place = {text, inRing, false, std::nullopt};
                    break;
                }
            }
            // Wider, or crowded out of its ring: on a dark plate beside it.
            const QSizeF plateSize(textSize.width() + 2 * pad, textSize.height());
            for (const QRectF &plate : platePlaces(label.centre, reach, plateSize)) {
                const std::optional<QLineF> leader = leaderTo(plate, label.centre, reach);
                if (placer.freeForPlate(plate) && (!leader || placer.leaderIsClear(*leader))) {
                    place = {text, plate, true, leader};
                    break;
                }
            }
            if (!place.text.isEmpty())
                break;
        }
        if (!place.text.isEmpty())
            placer.take(place.box, place.leader);
        places[i] = place;
    }
    return places;
}

// How many labels stand in full, then how many stand at all: the better of two placements.
std::pair<int, int> score(const QList<StartLabelPlace> &places, const QList<Label> &labels) {
    int full = 0, shown = 0;
    for (qsizetype i = 0; i < places.size(); ++i) {
        full += places[i].text == labels[i].text ? 1 : 0;
        shown += places[i].text.isEmpty() ? 0 : 1;
    }
    return {full, shown};
}

}  // namespace

StartRingLayout LayOutStartRings(const QFont &baseFont, const CellMapping &cells,
                                 const QList<StartPosition> &positions, const QSize &mapCells,
                                 const QStringList &labels) {
    StartRingLayout layout;
    const int radius = StartRingRadius(mapCells);
    layout.radius = radius;
    layout.font = baseFont;
    layout.font.setPixelSize(std::max(8, radius + radius / 2));
    layout.font.setBold(true);
    const double reach = radius + kRingEdge;
    QList<Label> texts;
    QPointF middle;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const QPointF centre = cells.cellCentre(positions[i].cell);
        const QString number = QString::number(positions[i].number);
        texts.append({centre, i < labels.size() ? labels[i] : number, number});
        layout.rings.append(QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
        middle += centre / double(positions.size());
    }
    const QRectF picture(cells.toScreen(QPointF(0, 0)), cells.toScreen(QPointF(mapCells.width(), mapCells.height())));
    // In number order first; where that leaves a label short, the starts amid the others first (their
    // lines must not be cut off by the outer ones' plates), then the outer ones first.
    QList<qsizetype> byNumber(positions.size());
    std::iota(byNumber.begin(), byNumber.end(), 0);
    QList<qsizetype> innerFirst = byNumber;
    std::stable_sort(innerFirst.begin(), innerFirst.end(), [&](qsizetype a, qsizetype b) {
        return QLineF(texts[a].centre, middle).length() < QLineF(texts[b].centre, middle).length();
    });
    QList<qsizetype> outerFirst(innerFirst.rbegin(), innerFirst.rend());
    const QFontMetricsF metrics(layout.font);
    for (const QList<qsizetype> &order : {byNumber, innerFirst, outerFirst}) {
        QList<StartLabelPlace> places = placeLabels(texts, order, layout.rings, picture, metrics, radius);
        if (layout.labels.isEmpty() || score(places, texts) > score(layout.labels, texts))
            layout.labels = std::move(places);
        if (score(layout.labels, texts).first == texts.size())
            break;
    }
    return layout;
}
