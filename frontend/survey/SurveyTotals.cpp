/*
 * Turns the totals lines of the console runs into figures for each survey kind, and those figures
 * into legend text. FromLines parses the lines with small helpers that answer a missing or
 * malformed field with nothing, and fills one slot per kind. WithLandOf and ForPlayers then return
 * changed copies, so the parsed totals stay as they were read. The legend functions at the end
 * print whatever fairness such a copy holds.
 */
#include "frontend/survey/SurveyTotals.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include "maps/StartShares.h"

#include <algorithm>
#include <cmath>

using namespace prospectra;

namespace {

bool holdsText(const QJsonObject &object, const QString &name, std::string_view text) {
    const QJsonValue value = object.value(name);
    return value.isString() && value.toString() == KindText(text);
}

// JSON numbers arrive as doubles, so a count is accepted when converting it to an integer and back
// changes nothing: 3.0 gives 3, while 2.5 becomes 2 and is refused.
std::optional<qint64> wholeNumber(const QJsonValue &value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

// A start's "byLand": none for null, for a line without it, or for anything but two whole counts.
std::optional<LandShare> landShare(const QJsonValue &value) {
    // toObject gives an empty object for null or any other type, and its missing fields then fail
    // the check below.
    const QJsonObject share = value.toObject();
    const std::optional<qint64> cells = wholeNumber(share.value(QStringLiteral("cells")));
    const std::optional<qint64> total = wholeNumber(share.value(QStringLiteral("total")));
    if (!cells || !total)
        return std::nullopt;
    return LandShare{*cells, *total};
}

// The line's "starts": all of them, or none when any is not an object of a number and two whole counts.
QList<StartTotal> startTotals(const QJsonValue &value) {
    QList<StartTotal> starts;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject start = item.toObject();
        const std::optional<qint64> number = wholeNumber(start.value(QStringLiteral("number")));
        const std::optional<qint64> cells = wholeNumber(start.value(QStringLiteral("cells")));
        const std::optional<qint64> total = wholeNumber(start.value(QStringLiteral("total")));
        // One bad start drops the whole list, because shares are worked out against the sum of all
        // starts and a gap would make the others look larger.
        if (!number || *number < 1 || *number > 10 || !cells || !total)
            return {};
        // A missing land share does not reject the start; byLand is simply left empty.
        starts.append({int(*number), *cells, *total, landShare(start.value(QStringLiteral("byLand")))});
    }
    return starts;
}

// The line's "spots": all of them, or none when any is not an object of a position and two whole counts.
QList<SpotMark> spotMarks(const QJsonValue &value) {
    QList<SpotMark> spots;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject spot = item.toObject();
        const QJsonValue x = spot.value(QStringLiteral("x"));
        const QJsonValue y = spot.value(QStringLiteral("y"));
        const std::optional<qint64> cells = wholeNumber(spot.value(QStringLiteral("cells")));
        const std::optional<qint64> total = wholeNumber(spot.value(QStringLiteral("total")));
        if (!x.isDouble() || !y.isDouble() || !std::isfinite(x.toDouble()) || !std::isfinite(y.toDouble()) ||
            !cells || !total)
            return {};
        spots.append({QPointF(x.toDouble(), y.toDouble()), *cells, *total});
    }
    return spots;
}

// A line of an older console run has no fairness, and one with fewer than two starts holds null.
std::optional<double> fairnessOf(const QJsonValue &value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// The line's "players": the counts given as whole numbers of at least 2 with their starts; others are
// passed over, as no choice of players can name them.
QList<PlayerCountTotals> playerCounts(const QJsonValue &value) {
    QList<PlayerCountTotals> players;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject entry = item.toObject();
        const std::optional<qint64> count = wholeNumber(entry.value(QStringLiteral("count")));
        if (!count || *count < 2 || *count > 10)
            continue;
        // An entry whose starts cannot be read is still kept with an empty list, so forPlayers
        // finds the count and shows no starts for it.
        players.append({int(*count), startTotals(entry.value(QStringLiteral("starts"))),
                        fairnessOf(entry.value(QStringLiteral("fairness"))),
                        fairnessOf(entry.value(QStringLiteral("fairnessByLand")))});
    }
    return players;
}

// The two counts come checked from FromLines. The other fields each fail on their own: unreadable
// spots, for example, leave the starts and fairness in place.
KindTotals kindTotals(const QJsonObject &object, qint64 cells, qint64 total) {
    KindTotals kind;
    kind.cells = cells;
    kind.total = total;
    kind.starts = startTotals(object.value(QStringLiteral("starts")));
    kind.fairness = fairnessOf(object.value(QStringLiteral("fairness")));
    kind.fairnessByLand = fairnessOf(object.value(QStringLiteral("fairnessByLand")));
    kind.spots = spotMarks(object.value(QStringLiteral("spots")));
    kind.players = playerCounts(object.value(QStringLiteral("players")));
    return kind;
}

QString percentOf(qint64 total, qint64 sum) {
    // Without a positive sum there is nothing to divide by, so a dash is shown instead of a share.
    if (sum <= 0 || total < 0)
        return QStringLiteral("—");
    return QStringLiteral("%1 %").arg(sharePercent(total, sum));
}

}  // namespace

// Gives the figures for a number of players. With four starts and one entry for 2, a count of 2
// takes that entry's starts and fairness, 0 or 4 returns everything unchanged, and 3 loses starts
// and fairness. Cells, total and spots describe the whole map and stay in every case.
KindTotals KindTotals::forPlayers(int count) const {
    for (const PlayerCountTotals &entry : players)
        if (entry.count == count) {
            KindTotals shown = *this;
            shown.starts = entry.starts;
            shown.fairness = entry.fairness;
            shown.fairnessByLand = entry.fairnessByLand;
            return shown;
        }
    if (count == 0 || count == starts.size())
        return *this;
    // A line written before player counts: the shares of all starts say nothing of the first few.
    KindTotals shown = *this;
    shown.starts.clear();
    shown.fairness.reset();
    shown.fairnessByLand.reset();
    return shown;
}

namespace {

// Each start's share by land from the start of the same number in `counted`, none where it has none.
QList<StartTotal> withSharesByLand(QList<StartTotal> starts, const QList<StartTotal> &counted) {
    for (StartTotal &start : starts) {
        // The start's own share is cleared first, so it cannot survive when the other list lacks
        // this number.
        start.byLand.reset();
        for (const StartTotal &other : counted)
            if (other.number == start.number)
                start.byLand = other.byLand;
    }
    return starts;
}

// Keeps the kind's straight-line figures and replaces all its land figures, both overall and for
// each player count. Where `counted` has no match the land figures become empty, so old and new
// ones never mix.
KindTotals withLandOf(KindTotals kind, const std::optional<KindTotals> &counted) {
    kind.starts = withSharesByLand(kind.starts, counted ? counted->starts : QList<StartTotal>{});
    kind.fairnessByLand = counted ? counted->fairnessByLand : std::nullopt;
    const QList<PlayerCountTotals> otherCounts = counted ? counted->players : QList<PlayerCountTotals>{};
    for (PlayerCountTotals &players : kind.players) {
        const auto other = std::find_if(otherCounts.begin(), otherCounts.end(),
                                        [&](const PlayerCountTotals &entry) { return entry.count == players.count; });
        const bool found = other != otherCounts.end();
        players.starts = withSharesByLand(players.starts, found ? other->starts : QList<StartTotal>{});
        players.fairnessByLand = found ? other->fairnessByLand : std::nullopt;
    }
    return kind;
}

} // namespace

SurveyTotals SurveyTotals::WithLandOf(const SurveyTotals &counted) const {
    SurveyTotals merged = *this;
    // Only kinds already present here are merged; one found in `counted` alone is not added.
    for (size_t kind = 0; kind < m_kinds.size(); ++kind)
        if (m_kinds[kind])
            merged.m_kinds[kind] = withLandOf(*m_kinds[kind], counted.m_kinds[kind]);
    return merged;
}

// Puts the land figures in the place of the normal ones, so code that reads cells and total works
// on them unchanged. A start of 50 cells with a land share of 30 cells comes out with 30; starts
// without a share are left out.
QList<StartTotal> LandShares(const QList<StartTotal> &starts) {
    QList<StartTotal> shares;
    for (const StartTotal &start : starts)
        if (start.byLand)
            shares.append({start.number, start.byLand->cells, start.byLand->total, start.byLand});
    return shares;
}

// Each way is measured against its own sum. With totals of 30 and 90 the first start has 30 of
// 120; if only that start has a land share, of 10, it has 10 of 10 by land and the second shows a
// dash.
QString SharesBothWays(const QList<StartTotal> &starts) {
    qint64 sum = 0;
    qint64 landSum = 0;
    for (const StartTotal &start : starts) {
        sum += start.total;
        landSum += start.byLand ? start.byLand->total : 0;
    }
    QStringList lines;
    for (const StartTotal &start : starts)
        lines.append(QStringLiteral("Start %1: %2 straight line, %3 by land")
                         .arg(QString::number(start.number), percentOf(start.total, sum),
                              start.byLand ? percentOf(start.byLand->total, landSum) : QStringLiteral("—")));
    return lines.join(QLatin1Char('\n'));
}

SurveyTotals SurveyTotals::ForPlayers(int count, bool byLand) const {
    SurveyTotals shown = *this;
    shown.m_fairnessByLand = byLand;
    for (std::optional<KindTotals> &kind : shown.m_kinds)
        if (kind) {
            // The player count must be applied first, as it brings in that count's own land
            // fairness, which the next step may copy. That copy overwrites the straight-line
            // fairness, so a later switch back has to begin from the original totals.
            kind = kind->forPlayers(count);
            if (byLand)
                kind->fairness = kind->fairnessByLand;
        }
    return shown;
}

SurveyTotals SurveyTotals::FromLines(const QByteArray &lines) {
    SurveyTotals totals;
    // Blank lines and lines that are not JSON objects are passed over. When two lines match the
    // same kind, the later one replaces the earlier.
    for (const QByteArray &line : lines.split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        const std::optional<qint64> cells = wholeNumber(object.value(QStringLiteral("cells")));
        const std::optional<qint64> total = wholeNumber(object.value(QStringLiteral("total")));
        if (!cells || !total)
            continue;
        for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
            // All three fields have to match: the reclaim jobs for metal and energy share key and
            // value and differ in the report.
            if (holdsText(object, QStringLiteral("key"), row.key) &&
                holdsText(object, QStringLiteral("value"), row.value) &&
                holdsText(object, QStringLiteral("report"), row.report)) {
                totals.m_kinds[size_t(row.kind)] = kindTotals(object, *cells, *total);
                totals.m_definitions[size_t(row.kind)] = wholeNumber(object.value(QStringLiteral("definitions")));
            }
        }
    }
    return totals;
}

bool SurveyTotals::IsEmpty() const {
    for (const std::optional<KindTotals> &kind : m_kinds)
        if (kind)
            return false;
    return true;
}

bool SurveyTotals::FoundNoDefinitions() const {
    // True only when every kind has a line and each line gives 0 definitions. A line without that
    // number holds none, which is unequal to 0, so the answer is then no.
    for (size_t kind = 0; kind < m_kinds.size(); ++kind)
        if (!m_kinds[kind] || m_definitions[kind] != 0)
            return false;
    return true;
}

QString NoDefinitionsNote(const QString &gameDirectory) {
    return QStringLiteral("No feature definitions were found for these surveys: they are read from the folder "
                          "\"features\" of the archives (*.ufo, *.hpi, *.ccx, *.gpf and rev31.gp3) of ") +
           QDir::toNativeSeparators(gameDirectory) + QLatin1Char('.');
}

QString KindText(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString KindLabel(SurveyKind kind) {
    return KindText(prospectra::surveyKind(kind).caption);
}

QString LegendText(SurveyKind kind, const std::optional<KindTotals> &totals) {
    const prospectra::SurveyKindRow &row = prospectra::surveyKind(kind);
    // A kind without totals still gets its caption, just without figures.
    if (!totals)
        return KindLabel(kind);
    QString text = KindLabel(kind) + QStringLiteral(": ") + QString::number(totals->cells) + QLatin1Char(' ') +
                   KindText(totals->cells == 1 ? row.cellOne : row.cellMany);
    // Without a report every cell weighs 1: the total says nothing the count has not said.
    if (!row.report.empty())
        text += QStringLiteral(", ") + QString::number(totals->total) + QLatin1Char(' ') + KindText(row.report);
    return text;
}

// Adds the fairness with two decimals, so 0.876 reads 0.88. byLand only picks the wording: the
// caller must pass totals from ForPlayers with the same setting, or the label and the number
// disagree.
QString LegendTextWithFairness(SurveyKind kind, const std::optional<KindTotals> &totals, bool byLand) {
    QString text = LegendText(kind, totals);
    if (totals && totals->fairness)
        text += (byLand ? QStringLiteral(", fairness by land ") : QStringLiteral(", fairness ")) +
                QString::number(*totals->fairness, 'f', 2);
    return text;
}

QColor KindColour(SurveyKind kind) {
    const Colour &colour = prospectra::surveyKind(kind).legendColour;
    return QColor(int(colour.red), int(colour.green), int(colour.blue));
}
