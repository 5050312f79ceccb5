#pragma once
// What the console runs of a survey counted: per kind of survey, the map cells holding a matching
// feature of a weight above 0 and the sum of the weights, read from the lines the runs appended to the
// map's totals file.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include "surveycore/SurveyKinds.h"

#include <array>
#include <optional>
#include <string_view>

using prospectra::SurveyKind;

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
    std::array<std::optional<KindTotals>, prospectra::kSurveyKindCount> m_kinds;
    // Per kind, the definitions that matched its filter; none where no line, or the line, does not say.
    std::array<std::optional<qint64>, prospectra::kSurveyKindCount> m_definitions;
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
QString LegendTextWithFairness(SurveyKind kind, const std::optional<KindTotals> &totals);

// The legend's note for a survey that found no feature definitions: where the console program looked for
// them in the game directory.
QString NoDefinitionsNote(const QString &gameDirectory);

// The colour of the kind's legend square.
QColor KindColour(SurveyKind kind);
