#include "LegendFrame.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

struct LegendEntry {
    QPoint square;
    QColor colour;
    const char *text;
};

// The legend's green is darker than the pure green the console program draws.
const LegendEntry legendEntries[] = {
    {{64, 5}, QColor(255, 255, 0), "Metal Patches"},
    {{64, 21}, QColor(0, 0, 255), "Geo Vents"},
    {{176, 5}, QColor(0, 192, 0), "Reclaimable Energy"},
    {{320, 5}, QColor(255, 0, 0), "Reclaimable Metal"},
};

QLabel *addText(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(text);
    label->adjustSize();
    label->move(left, top);
    return label;
}

} // namespace

LegendFrame::LegendFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Legend"));
    // The places were made for a small dialog font; a larger one would run past the frame.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    addText(this, QStringLiteral("Legend :"), 8, 3);
    for (const LegendEntry &entry : legendEntries) {
        auto *square = new QFrame(this);
        square->setObjectName(QLatin1String(entry.text) + QStringLiteral(" colour"));
        square->setGeometry(entry.square.x(), entry.square.y(), 9, 9);
        square->setFrameShape(QFrame::Box);
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, entry.colour);
        square->setPalette(palette);
        // The text's middle level with the square's.
        QLabel *label = addText(this, QLatin1String(entry.text), entry.square.x() + 16, 0);
        label->move(label->x(), entry.square.y() + 4 - label->height() / 2);
        // A pixel of air between the text and the outline.
        m_outline.setRight(std::max(m_outline.right(), label->geometry().right() + 2));
    }
    setMinimumWidth(m_outline.width() + 8);
}

void LegendFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(m_outline.adjusted(0, 0, -1, -1));
}
