#pragma once
// The colour legend under the picture view: the colours in which the kinds of survey are drawn, in the
// legend's order of the kinds' table.
#include "frontend/survey/SurveyTotals.h"

#include <QFrame>

#include <array>
#include <optional>

class FlowLayout;
class QLabel;

class LegendFrame : public QFrame {
    Q_OBJECT
public:
    explicit LegendFrame(QWidget *parent = nullptr);

    // The outline drawn around the legend's entries.
    QRect outline() const;

    // Beside each kind its cells and total for the shown map ("<caption>: 24 spots, 7200 metal"), or
    // its caption alone when the survey left no totals for it. The entries wrap into as many rows as the
    // legend's width needs.
    // Each kind's fairness follows its totals when the survey counted one. An entry's tooltip, shown also
    // when it is clicked, gives each start's shares straight-line and by land (see SharesBothWays). When the survey found no
    // definitions at all, a note under the entries says so and where they were looked for.
    void showTotals(const SurveyTotals &totals, const QString &gameDirectory = QString());

    // The kind whose entry was clicked last, none when no entry is chosen or the chosen one was clicked
    // again: the rings show each start's share of that survey.
    std::optional<SurveyKind> chosenKind() const { return m_chosen; }
    void chooseKind(std::optional<SurveyKind> kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height follows the width, but a window sized by such a height would grow when its legend
    // wraps; the legend sets its own least height instead (see neededHeightChanged).
    bool hasHeightForWidth() const override { return false; }

signals:
    // The height the entries need at the legend's present width, whenever it changes.
    void neededHeightChanged(int height);
    void kindChosen(std::optional<SurveyKind> kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void entriesChanged();
    void fitHeight();
    void showNote(const QString &text);

    FlowLayout *m_entries = nullptr;
    // Per entry, in legend order.
    std::array<SurveyKind, prospectra::kSurveyKindCount> m_kinds{};
    std::array<QLabel *, prospectra::kSurveyKindCount> m_texts{};
    std::array<QWidget *, prospectra::kSurveyKindCount> m_squares{};
    QLabel *m_note = nullptr;
    std::optional<SurveyKind> m_chosen;
};
