#include "frontend/survey/SurveyTotals.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cmath>

using namespace prospectra;

namespace {

bool holdsText(const QJsonObject &object, const QString &name, std::string_view text) {
    const QJsonValue value = object.value(name);
    return value.isString() && value.toString() == KindText(text);
}

std::optional<qint64> wholeNumber(const QJsonValue &value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

// The line's "starts": all of them, or none when any is not an object of a number and two whole counts.
QList<StartTotal> startTotals(const QJsonValue &value) {
    QList<StartTotal> starts;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject start = item.toObject();
        const std::optional<qint64> number = wholeNumber(start.value(QStringLiteral("number")));
        const std::optional<qint64> cells = wholeNumber(start.value(QStringLiteral("cells")));
        const std::optional<qint64> total = wholeNumber(start.value(QStringLiteral("total")));
        if (!number || *number < 1 || *number > 10 || !cells || !total)
            return {};
        starts.append({int(*number), *cells, *total});
    }
    return starts;
}

// A line of an older console run has no fairness, and one with fewer than two starts holds null.
std::optional<double> fairnessOf(const QJsonValue &value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

}  // namespace

SurveyTotals SurveyTotals::FromLines(const QByteArray &lines) {
    SurveyTotals totals;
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
            if (holdsText(object, QStringLiteral("key"), row.key) &&
                holdsText(object, QStringLiteral("value"), row.value) &&
                holdsText(object, QStringLiteral("report"), row.report)) {
                totals.m_kinds[size_t(row.kind)] =
                    KindTotals{*cells, *total, startTotals(object.value(QStringLiteral("starts"))),
                               fairnessOf(object.value(QStringLiteral("fairness")))};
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
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString KindLabel(SurveyKind kind) {
    return KindText(prospectra::surveyKind(kind).caption);
}

QString LegendText(SurveyKind kind, const std::optional<KindTotals> &totals) {
    const prospectra::SurveyKindRow &row = prospectra::surveyKind(kind);
    if (!totals)
        return KindLabel(kind);
    QString text = KindLabel(kind) + QStringLiteral(": ") + QString::number(totals->cells) + QLatin1Char(' ') +
                   KindText(totals->cells == 1 ? row.cellOne : row.cellMany);
    // Without a report every cell weighs 1: the total says nothing the count has not said.
    if (!row.report.empty())
        text += QStringLiteral(", ") + QString::number(totals->total) + QLatin1Char(' ') + KindText(row.report);
    return text;
}

QString LegendTextWithFairness(SurveyKind kind, const std::optional<KindTotals> &totals) {
    QString text = LegendText(kind, totals);
    if (totals && totals->fairness)
        text += QStringLiteral(", fairness ") + QString::number(*totals->fairness, 'f', 2);
    return text;
}

QColor KindColour(SurveyKind kind) {
    const Colour &colour = prospectra::surveyKind(kind).legendColour;
    return QColor(int(colour.red), int(colour.green), int(colour.blue));
}
