#pragma once
// The colour legend under the picture view: the colours in which the four kinds of survey are drawn.
#include "frontend/survey/SurveyTotals.h"

#include <QFrame>

#include <array>

class FlowLayout;
class QLabel;

class LegendFrame : public QFrame {
    Q_OBJECT
public:
    explicit LegendFrame(QWidget *parent = nullptr);

    // The outline drawn around the legend's entries.
    QRect outline() const;

    // Beside each kind its cells and total for the shown map ("Metal Patches: 24 spots, 7200 metal"), or
    // its name alone when the survey left no totals for it. The entries wrap into as many rows as the
    // legend's width needs.
    void showTotals(const SurveyTotals &totals);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height follows the width, but a window sized by such a height would grow when its legend
    // wraps; the legend sets its own least height instead (see neededHeightChanged).
    bool hasHeightForWidth() const override { return false; }

signals:
    // The height the entries need at the legend's present width, whenever it changes.
    void neededHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void entriesChanged();
    void fitHeight();

    FlowLayout *m_entries = nullptr;
    std::array<QLabel *, 4> m_texts{};
};
