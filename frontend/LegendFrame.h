#pragma once
// The colour legend under the picture view: the colours in which the four kinds of survey are drawn.
#include <QFrame>

class LegendFrame : public QFrame {
    Q_OBJECT
public:
    explicit LegendFrame(QWidget *parent = nullptr);

    // The outline drawn around the legend: its first size, widened when a text would touch it.
    QRect outline() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_outline{0, 0, 433, 38};
};
