#pragma once
// The colour legend under the picture view: the colours in which the four kinds of survey are drawn.
#include <QFrame>

class LegendFrame : public QFrame {
    Q_OBJECT
public:
    explicit LegendFrame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
