/*
 * Turns a map's facts into captioned texts and shows them in a framed label whose height follows
 * the text. FactEntries walks the row table and lets value word each fact by its row's form, while
 * LandFactEntries words the figures taken from the land. showFacts joins both into one text, the
 * facts with a line of their own first and the others in a wrapping run. New facts and a new size
 * both end in fitHeight, which fixes the height and signals a change.
 */
#include "frontend/FactsPane.h"

#include "maps/MapFactTable.h"

#include <QLabel>

using namespace prospectra;

namespace {

const QString kMissing = QStringLiteral("—");
constexpr QMargins kTextMargins(7, 3, 7, 3);

QString said(const std::optional<std::string> &value) {
    return value ? QString::fromStdString(*value) : kMissing;
}

// The .ota writes its switches as 1 and 0; anything else is shown as written.
QString yesNo(const std::optional<std::string> &value) {
    // A missing value equals neither text and falls through to the dash.
    if (value == "1")
        return QStringLiteral("yes");
    if (value == "0")
        return QStringLiteral("no");
    return said(value);
}

// The field holds a pointer to a member of MapFacts, so the table row decides which fact is read.
QString said(const MapFacts &facts, const MapFactField &field) {
    return said(facts.*field.member);
}

QString value(const MapFactRow &row, const MapFacts &facts, const std::optional<QSize> &cells) {
    // A case that breaks falls to the plain text at the end, as a Size row does when the cell
    // counts are unknown.
    switch (row.form) {
    case MapFactForm::Text:
        break;
    case MapFactForm::Switch:
        return yesNo(facts.*row.field.member);
    case MapFactForm::Size:
        if (!cells)
            break;
        // One arg call fills all three places in a single pass, so a "%2" inside the fact itself
        // is left alone.
        return QStringLiteral("%1 (%2 × %3 cells)")
            .arg(said(facts, row.field), QString::number(cells->width()), QString::number(cells->height()));
    case MapFactForm::Range:
        // Only a range with both ends missing becomes a single dash; with one end missing, the
        // dash stands in for that end.
        if (!(facts.*row.field.member) && !(facts.*row.second.member))
            return kMissing;
        return said(facts, row.field) + QStringLiteral("–") + said(facts, row.second);
    case MapFactForm::SwitchWithAmount: {
        // A switch of "1" with an amount of "20" reads "yes (20)"; without an amount the switch
        // stands alone.
        const QString does = yesNo(facts.*row.field.member);
        return facts.*row.second.member ? does + QStringLiteral(" (") + said(facts, row.second) + QLatin1Char(')')
                                        : does;
    }
    }
    return said(facts, row.field);
}

// A fact is kept together on one line of the pane; the one on a line of its own may wrap inside.
QString entry(const MapFactRow &row, const QString &value) {
    QString text = QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size())) + QStringLiteral(": ") + value;
    return row.ownLine ? text : text.replace(QLatin1Char(' '), QChar::Nbsp);
}

QString figure(const std::optional<int> &value) {
    return value ? QString::number(*value) : kMissing;
}

} // namespace

QStringList LandFactEntries(const MapLand *land) {
    // A null land leaves every figure empty, yet all three entries are still returned, each with a
    // dash.
    const std::optional<GroundFacts> ground = land ? std::optional(groundFacts(land->ground)) : std::nullopt;
    const std::optional<double> water = ground ? ground->waterShare : std::nullopt;
    const bool heights = ground && ground->minHeight && ground->maxHeight;
    // The share is printed unscaled and must already be a percentage: 12.34 gives "12.3 %".
    return {QStringLiteral("Water: ") + (water ? QString::number(*water, 'f', 1) + QStringLiteral(" %") : kMissing),
            QStringLiteral("Heights: ") +
                (heights ? figure(ground->minHeight) + QStringLiteral("–") + figure(ground->maxHeight) : kMissing),
            QStringLiteral("Island starts: ") + figure(land ? land->islandStarts() : std::nullopt)};
}

QStringList FactEntries(const MapFacts &facts, const std::optional<QSize> &cells) {
    QStringList entries;
    // One entry is added for each row, in table order; showFacts relies on this to pair entries
    // with rows by index.
    for (const MapFactRow *row : mapFactsInPaneOrder())
        entries.append(entry(*row, value(*row, facts, cells)));
    return entries;
}

FactsPane::FactsPane(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Facts"));
    // The legend's small font: the pane is read beside it.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFrameShape(QFrame::Box);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The text is placed by hand: a layout would size the pane by the text's height at some other width.
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("factsText"));
    m_text->setWordWrap(true);
    // Plain text shows a "<" in a map's fact as written instead of reading it as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

void FactsPane::showFacts(const std::optional<MapFacts> &facts, const std::optional<QSize> &cells,
                          const MapLand *land)
{
    if (!facts) {
        m_text->clear();
        hide();
    } else {
        const QStringList entries = FactEntries(*facts, cells);
        QString lines, run;
        const auto rows = mapFactsInPaneOrder();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The no-break space ties the dot to the fact before it, so the run wraps after a dot
            // and not before one.
            if (rows[i]->ownLine)
                lines += entries[qsizetype(i)] + QLatin1Char('\n');
            else
                run += (run.isEmpty() ? QString() : QString(QChar::Nbsp) + QStringLiteral("·  ")) + entries[qsizetype(i)];
        }
        for (QString landEntry : LandFactEntries(land))
            run += (run.isEmpty() ? QString() : QString(QChar::Nbsp) + QStringLiteral("·  ")) +
                   landEntry.replace(QLatin1Char(' '), QChar::Nbsp);
        m_text->setText(lines + run);
        show();
    }
    updateGeometry();
    fitHeight();
}

QString FactsPane::text() const
{
    return m_text->text();
}

int FactsPane::neededHeight() const
{
    // isHidden tells only of the pane's own state, so a pane whose window is not shown yet still
    // reports its height.
    if (isHidden())
        return 0;
    const QMargins margins = kTextMargins + contentsMargins();
    // The pane may be narrower than its margins before it is laid out, hence the floor of 1. With
    // contents margins of 1, a width of 200 leaves 200 - 8 - 8 = 184.
    const int textWidth = std::max(1, width() - margins.left() - margins.right());
    return m_text->heightForWidth(textWidth) + margins.top() + margins.bottom();
}

QSize FactsPane::sizeHint() const
{
    return QSize(0, m_needed);
}

QSize FactsPane::minimumSizeHint() const
{
    return QSize(0, m_needed);
}

void FactsPane::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitHeight();
}

void FactsPane::fitHeight()
{
    const int needed = neededHeight();
    if (needed != m_needed) {
        // Stored before setFixedHeight, whose resize event comes back into fitHeight: that inner
        // call finds the height unchanged and goes no further.
        m_needed = needed;
        setFixedHeight(needed);
        updateGeometry();
        emit neededHeightChanged(needed);
    }
    // Done even when the height is unchanged, because the width may be new.
    m_text->setGeometry(contentsRect().marginsRemoved(kTextMargins));
}
