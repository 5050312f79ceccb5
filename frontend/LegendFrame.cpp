#include "frontend/LegendFrame.h"

#include "frontend/FlowLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// The least widths of the first entries' texts: with the captions alone, the squares stand where the window
// first drew them, at 64, 176 and 320 in the first row and the fourth under the first. Later entries take
// the width of their text.
constexpr int kFirstTextWidths[] = {80, 112};

int leastTextWidth(size_t place) {
    return place < std::size(kFirstTextWidths) ? kFirstTextWidths[place] : 0;
}

// The legend's first size, with its outline 8 pixels narrower and 3 lower.
constexpr QSize kFirstSize(441, 41);
constexpr QMargins kOutlineGap(0, 0, 8, 3);
constexpr int kSquare = 9;
constexpr int kSquareToText = 7;
constexpr int kEntryGap = 16; // from a text to the next square
constexpr int kRowHeight = 16;
// "Legend :" from x = 8, the entries from x = 64; one pixel of air inside the outline on the right,
// two rows of entries filling the first height.
constexpr QMargins kMargins(8, 2, kOutlineGap.right() + 2, kOutlineGap.bottom() + 4);
constexpr int kCaptionWidth = 64 - kMargins.left();

} // namespace

LegendFrame::LegendFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Legend"));
    // The first places were made for a small dialog font: with it the names alone take the first two rows.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(kMargins);
    rows->setSpacing(0);
    auto *layout = new QHBoxLayout;
    layout->setSpacing(0);
    rows->addLayout(layout);
    auto *caption = new QLabel(QStringLiteral("Legend :"), this);
    caption->setObjectName(caption->text());
    caption->setFixedHeight(kRowHeight);
    caption->setMinimumWidth(kCaptionWidth);
    layout->addWidget(caption, 0, Qt::AlignTop);
    m_entries = new FlowLayout(kEntryGap, kRowHeight);
    layout->addLayout(m_entries, 1);

    const auto kinds = prospectra::surveyKindsInLegendOrder();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const SurveyKind kind = kinds[i]->kind;
        m_kinds[i] = kind;
        auto *square = new QFrame(this);
        square->setObjectName(KindLabel(kind) + QStringLiteral(" colour"));
        square->setFrameShape(QFrame::Box);
        square->setFixedSize(kSquare, kSquare);
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, KindColour(kind));
        square->setPalette(palette);
        auto *text = new QLabel(KindLabel(kind), this);
        text->setObjectName(text->text());
        text->setMinimumWidth(leastTextWidth(i));
        m_texts[i] = text;
        m_squares[i] = square;
        // A click on the entry is the legend's.
        square->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(kSquareToText);
        pair->addWidget(square);
        pair->addWidget(text);
        m_entries->addItem(pair);
    }
    setToolTip(QStringLiteral("Click a kind to show each start's share of its survey on the rings"));
    resize(kFirstSize);
    setMinimumHeight(kFirstSize.height());
    entriesChanged();
}

QRect LegendFrame::outline() const
{
    return rect().marginsRemoved(kOutlineGap);
}

void LegendFrame::showTotals(const SurveyTotals &totals, const QString &gameDirectory)
{
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        const std::optional<KindTotals> &kind = totals.Of(m_kinds[i]);
        m_texts[i]->setText(LegendTextWithFairness(m_kinds[i], kind, totals.FairnessByLand()));
        m_texts[i]->setToolTip(kind && !kind->starts.isEmpty() ? SharesBothWays(kind->starts) : QString());
    }
    showNote(totals.FoundNoDefinitions() ? NoDefinitionsNote(gameDirectory) : QString());
    entriesChanged();
    update();
}

// The note is a row of its own under the entries, there only while it has something to say.
void LegendFrame::showNote(const QString &text)
{
    if (text.isEmpty()) {
        delete m_note;
        m_note = nullptr;
        return;
    }
    if (!m_note) {
        m_note = new QLabel(this);
        m_note->setObjectName(QStringLiteral("No definitions"));
        m_note->setWordWrap(true);
        m_note->setTextFormat(Qt::PlainText);
        static_cast<QBoxLayout *>(layout())->addWidget(m_note);
        m_note->show(); // a child made after its parent was shown stays hidden otherwise
    }
    m_note->setText(text);
}

// A layout above that gives the legend more than it asks for must not keep it from wrapping, so the
// preferred width is also the largest.
void LegendFrame::entriesChanged()
{
    layout()->activate();
    setMaximumWidth(sizeHint().width());
    updateGeometry();
    fitHeight();
}

void LegendFrame::chooseKind(std::optional<SurveyKind> kind)
{
    m_chosen = kind;
    // Underlined, which takes no room that the entries' wrapping would have to give.
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        QFont font = m_texts[i]->font();
        font.setUnderline(kind == m_kinds[i]);
        m_texts[i]->setFont(font);
    }
    emit kindChosen(kind);
}

void LegendFrame::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        const QRect entry = m_squares[i]->geometry().united(m_texts[i]->geometry());
        if (entry.contains(event->position().toPoint())) {
            const SurveyKind kind = m_kinds[i];
            chooseKind(m_chosen == kind ? std::nullopt : std::optional(kind));
            // The shares both ways at once, rather than after the pause a tooltip waits for.
            if (m_chosen && !m_texts[i]->toolTip().isEmpty())
                QToolTip::showText(event->globalPosition().toPoint(), m_texts[i]->toolTip(), m_texts[i]);
            return;
        }
    }
}

QSize LegendFrame::sizeHint() const
{
    // As wide as the window first drew it, or as the first row of three entries needs; a narrower
    // place wraps the entries.
    const int width = std::max(kFirstSize.width(), kMargins.left() + kCaptionWidth + m_entries->rowWidth(3) +
                                                        kMargins.right());
    return QSize(width, std::max(kFirstSize.height(), layout()->totalHeightForWidth(width)));
}

QSize LegendFrame::minimumSizeHint() const
{
    const int width = std::max(kFirstSize.width(), layout()->minimumSize().width());
    return QSize(width, kFirstSize.height());
}

void LegendFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitHeight();
}

// The legend is as high as its rows at its width, never lower than at first; a change goes to whoever
// gives up the room.
void LegendFrame::fitHeight()
{
    const int needed = std::max(kFirstSize.height(), layout()->totalHeightForWidth(width()));
    if (needed == minimumHeight())
        return;
    setMinimumHeight(needed);
    emit neededHeightChanged(needed);
}

void LegendFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(outline().adjusted(0, 0, -1, -1));
}
