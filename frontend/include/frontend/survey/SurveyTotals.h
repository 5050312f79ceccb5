#pragma once
// What the console runs of a survey counted: per kind of survey, the map cells holding a matching
// feature of a weight above 0 and the sum of the weights, read from the lines the runs appended to the
// map's totals file.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include "surveycore/SurveyKinds.h"

#include <array>
#include <optional>
#include <string_view>

using prospectra::SurveyKind;

// The counted cells of a start's territory by land and their weights.
struct LandShare {
    qint64 cells = 0;
    qint64 total = 0;

    bool operator==(const LandShare &) const = default;
};

// One start position's share of a survey: the counted cells nearest to it and their weights, and those of
// its territory by land where the line gives them (none where the land is unknown or the line is older).
struct StartTotal {
    int number = 0;
    qint64 cells = 0;
    qint64 total = 0;
    std::optional<LandShare> byLand = std::nullopt;

    bool operator==(const StartTotal &) const = default;
};

// A spot of the survey: counted cells one extractor could cover, at the weighted mean of their positions.
struct SpotMark {
    QPointF cell; // in cells, the spot's cells' own coordinates averaged (cell (x, y) is the point (x, y))
    qint64 cells = 0;
    qint64 total = 0;

    bool operator==(const SpotMark &) const = default;
};

// The shares of the first `count` starts, for a game of that many players.
struct PlayerCountTotals {
    int count = 0;
    QList<StartTotal> starts;
    std::optional<double> fairness;
    std::optional<double> fairnessByLand;
};

struct KindTotals {
    qint64 cells = 0;
    qint64 total = 0;
    // In start order; empty for a map without start positions, or a line written before shares were.
    QList<StartTotal> starts;
    // The smallest start total over the largest; none where the line says null or says nothing.
    std::optional<double> fairness;
    std::optional<double> fairnessByLand;
    QList<SpotMark> spots;
    QList<PlayerCountTotals> players; // per usable player count of the map, ascending

    // The figures of a game of `count` players: the starts and fairness of the line's entry for that
    // count; those of all starts for 0 or the number of starts. Another count the line does not give
    // (a line of an older console program) has no shares and no fairness.
    KindTotals forPlayers(int count) const;
};

// The by-land shares of the starts as start totals; a start the line gives none for is left out.
QList<StartTotal> LandShares(const QList<StartTotal> &starts);

// Each start's share of the total both ways, a line per start, e.g.
// "Start 2: 40 % straight line, 25 % by land" ("—" for a figure the totals do not give).
QString SharesBothWays(const QList<StartTotal> &starts);

class SurveyTotals {
public:
    // From the totals file's lines: each line whose key, value and report are those of a kind's console
    // run gives that kind's figures, a later line replacing an earlier one. Lines that are no JSON object
    // of that form, or that belong to no kind, are passed over.
    static SurveyTotals FromLines(const QByteArray &lines);

    const std::optional<KindTotals> &Of(SurveyKind kind) const { return m_kinds[size_t(kind)]; }
    bool IsEmpty() const;
    // Every kind's figures for a game of `count` players (see KindTotals::forPlayers); with byLand, each
    // kind's fairness is its fairness by land.
    SurveyTotals ForPlayers(int count, bool byLand) const;
    // The fairness is each kind's fairness by land (see ForPlayers).
    bool FairnessByLand() const { return m_fairnessByLand; }
    // These totals with the figures by land of `counted` (the same map's kinds counted by another reach, a
    // movement class's): each start's share by land, the fairness by land, and those of each player count.
    // A figure `counted` cannot match to the same start or count is none: no share of one reach is shown
    // beside the territories of another.
    SurveyTotals WithLandOf(const SurveyTotals &counted) const;
    // Every kind was surveyed and no definition matched any of them: the game's archives hold none of the
    // features the surveys look for, most often no definitions at all.
    bool FoundNoDefinitions() const;

private:
    std::array<std::optional<KindTotals>, prospectra::kSurveyKindCount> m_kinds;
    // Per kind, the definitions that matched its filter; none where no line, or the line, does not say.
    std::array<std::optional<qint64>, prospectra::kSurveyKindCount> m_definitions;
    bool m_fairnessByLand = false;
};

// A text of the kinds' table as Qt holds it.
QString KindText(std::string_view text);
// The kind's caption, as the legend and the Options menu show it.
QString KindLabel(SurveyKind kind);
// The legend text of a kind: its caption, and with totals what they count, e.g.
// "<caption>: 24 spots, 7200 metal" for metal patches, "<caption>: 3 vents" for geo vents.
QString LegendText(SurveyKind kind, const std::optional<KindTotals> &totals);
// The legend's text with the survey's fairness after its totals when it has one, e.g.
// "<caption>: 24 spots, 7200 metal, fairness 0.75".
// With byLand the fairness is named as one by land: "<caption>: 24 spots, 7200 metal, fairness by land 0.75".
QString LegendTextWithFairness(SurveyKind kind, const std::optional<KindTotals> &totals, bool byLand = false);

// The legend's note for a survey that found no feature definitions: where the console program looked for
// them in the game directory.
QString NoDefinitionsNote(const QString &gameDirectory);

// The colour of the kind's legend square.
QColor KindColour(SurveyKind kind);
