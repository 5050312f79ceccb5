#include "frontend/LegendFrame.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

struct LegendEntry {
    QPoint square;
    QColor colour;
    const char *text;
    SurveyKind kind;
};

// The legend's green is darker than the pure green the console program draws.
const LegendEntry legendEntries[] = {
    {{64, 5}, QColor(255, 255, 0), "Metal Patches", SurveyKind::Metal},
    {{64, 21}, QColor(0, 0, 255), "Geo Vents", SurveyKind::Geos},
    {{176, 5}, QColor(0, 192, 0), "Reclaimable Energy", SurveyKind::ReclaimE},
    {{320, 5}, QColor(255, 0, 0), "Reclaimable Metal", SurveyKind::ReclaimM},
};
constexpr int kTextGap = 16; // from a square to its text, and from a text to the next square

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
    for (size_t i = 0; i < std::size(legendEntries); ++i) {
        const LegendEntry &entry = legendEntries[i];
        auto *square = new QFrame(this);
        square->setObjectName(QLatin1String(entry.text) + QStringLiteral(" colour"));
        square->setFrameShape(QFrame::Box);
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, entry.colour);
        square->setPalette(palette);
        m_texts[i] = addText(this, QLatin1String(entry.text), 0, 0);
    }
    placeTexts();
}

void LegendFrame::showTotals(const SurveyTotals &totals)
{
    for (size_t i = 0; i < std::size(legendEntries); ++i) {
        m_texts[i]->setText(LegendText(legendEntries[i].kind, totals.Of(legendEntries[i].kind)));
        m_texts[i]->adjustSize();
    }
    placeTexts();
    update();
}

void LegendFrame::placeTexts()
{
    m_outline.setRight(433 - 1);
    int rowEnd[2] = {0, 0}; // right edge of the last text placed in each row
    for (size_t i = 0; i < std::size(legendEntries); ++i) {
        const LegendEntry &entry = legendEntries[i];
        const int row = entry.square.y() < 21 ? 0 : 1;
        const QPoint square(std::max(entry.square.x(), rowEnd[row] + kTextGap), entry.square.y());
        findChild<QFrame *>(QLatin1String(entry.text) + QStringLiteral(" colour"))->setGeometry(square.x(), square.y(), 9, 9);
        QLabel *label = m_texts[i];
        // The text's middle level with the square's.
        label->move(square.x() + kTextGap, square.y() + 4 - label->height() / 2);
        rowEnd[row] = label->geometry().right();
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
