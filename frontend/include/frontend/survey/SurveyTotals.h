#pragma once
// What the console runs of a survey counted: per kind of survey, the map cells holding a matching
// feature of a weight above 0 and the sum of the weights, read from the lines the runs appended to the
// map's totals file.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The four kinds of survey, in the order the legend and the gallery show them.
enum class SurveyKind { ReclaimM, Metal, Geos, ReclaimE };
constexpr std::array<SurveyKind, 4> kSurveyKinds{SurveyKind::ReclaimM, SurveyKind::Metal, SurveyKind::Geos,
                                                 SurveyKind::ReclaimE};

// One start position's share of a survey: the counted cells nearest to it and their weights.
struct StartTotal {
    int number = 0;
    qint64 cells = 0;
    qint64 total = 0;

    bool operator==(const StartTotal &) const = default;
};

struct KindTotals {
    qint64 cells = 0;
    qint64 total = 0;
    // In start order; empty for a map without start positions, or a line written before shares were.
    QList<StartTotal> starts;
    // The smallest start total over the largest; none where the line says null or says nothing.
    std::optional<double> fairness;
};

class SurveyTotals {
public:
    // From the totals file's lines: each line whose key, value and report are those of a kind's console
    // run gives that kind's figures, a later line replacing an earlier one. Lines that are no JSON object
    // of that form, or that belong to no kind, are passed over.
    static SurveyTotals FromLines(const QByteArray &lines);

    const std::optional<KindTotals> &Of(SurveyKind kind) const { return m_kinds[size_t(kind)]; }
    bool IsEmpty() const;
    // Every kind was surveyed and no definition matched any of them: the game's archives hold none of the
    // features the surveys look for, most often no definitions at all.
    bool FoundNoDefinitions() const;

private:
    std::array<std::optional<KindTotals>, 4> m_kinds;
    // Per kind, the definitions that matched its filter; none where no line, or the line, does not say.
    std::array<std::optional<qint64>, 4> m_definitions;
};

// The kind's name as the legend and the Options menu show it, e.g. "Metal Patches".
QString KindLabel(SurveyKind kind);
// The legend text of a kind: its label, and with totals what they count, e.g.
// "Metal Patches: 24 spots, 7200 metal" or "Geo Vents: 3 vents".
QString LegendText(SurveyKind kind, const std::optional<KindTotals> &totals);
// The legend's text with the survey's fairness after its totals when it has one, e.g.
// "Metal Patches: 24 spots, 7200 metal, fairness 0.75".
QString LegendTextWithFairness(SurveyKind kind, const std::optional<KindTotals> &totals);

// The legend's note for a survey that found no feature definitions: where the console program looked for
// them in the game directory.
QString NoDefinitionsNote(const QString &gameDirectory);

// What the legend counts a kind in: one cell, several cells, and what its total sums (empty when every
// cell weighs 1).
struct KindWords {
    const char *cell;
    const char *cells;
    const char *report;
};
KindWords WordsOf(SurveyKind kind);
// The colour of the kind's markers.
QColor KindColour(SurveyKind kind);
