#pragma once
// The colour legend under the picture view: the colours in which the four kinds of survey are drawn.
#include "frontend/survey/SurveyTotals.h"

#include <QFrame>

#include <array>

class QLabel;

class LegendFrame : public QFrame {
    Q_OBJECT
public:
    explicit LegendFrame(QWidget *parent = nullptr);

    // The outline drawn around the legend: its first size, widened when a text would touch it.
    QRect outline() const { return m_outline; }

    // Beside each kind its cells and total for the shown map ("Metal Patches: 24 spots, 7200 metal"), or
    // its name alone when the survey left no totals for it. Texts that grow push the next one in their
    // row to the right, and the outline with them.
    void showTotals(const SurveyTotals &totals);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeTexts();

    QRect m_outline{0, 0, 433, 38};
    std::array<QLabel *, 4> m_texts{};
};
