#include "frontend/FactsPane.h"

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
    if (value == "1")
        return QStringLiteral("yes");
    if (value == "0")
        return QStringLiteral("no");
    return said(value);
}

QString size(const MapFacts &facts, const std::optional<QSize> &cells) {
    if (!cells)
        return said(facts.size);
    return QStringLiteral("%1 (%2 × %3 cells)")
        .arg(said(facts.size), QString::number(cells->width()), QString::number(cells->height()));
}

QString wind(const MapFacts &facts) {
    if (!facts.minWind && !facts.maxWind)
        return kMissing;
    return said(facts.minWind) + QStringLiteral("–") + said(facts.maxWind);
}

QString waterDamage(const MapFacts &facts) {
    const QString does = yesNo(facts.waterDoesDamage);
    return facts.waterDamage ? does + QStringLiteral(" (") + said(facts.waterDamage) + QLatin1Char(')') : does;
}

// Kept together on one line of the pane: the description alone may wrap inside.
QString entry(const QString &name, const QString &value) {
    QString text = name + QStringLiteral(": ") + value;
    return text.replace(QLatin1Char(' '), QChar::Nbsp);
}

} // namespace

QStringList FactEntries(const MapFacts &facts, const std::optional<QSize> &cells) {
    return {QStringLiteral("Description: ") + said(facts.description),
            entry(QStringLiteral("Planet"), said(facts.planet)),
            entry(QStringLiteral("Players"), said(facts.players)),
            entry(QStringLiteral("Size"), size(facts, cells)),
            entry(QStringLiteral("Wind"), wind(facts)),
            entry(QStringLiteral("Tidal"), said(facts.tidalStrength)),
            entry(QStringLiteral("Solar"), said(facts.solarStrength)),
            entry(QStringLiteral("Gravity"), said(facts.gravity)),
            entry(QStringLiteral("Lava"), yesNo(facts.lavaWorld)),
            entry(QStringLiteral("Water damage"), waterDamage(facts)),
            entry(QStringLiteral("Max units"), said(facts.maxUnits))};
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
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

void FactsPane::showFacts(const std::optional<MapFacts> &facts, const std::optional<QSize> &cells)
{
    if (!facts) {
        m_text->clear();
        hide();
    } else {
        const QStringList entries = FactEntries(*facts, cells);
        m_text->setText(entries.first() + QLatin1Char('\n') + entries.mid(1).join(QString(QChar::Nbsp) + QStringLiteral("·  ")));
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
    if (isHidden())
        return 0;
    const QMargins margins = kTextMargins + contentsMargins();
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
        m_needed = needed;
        setFixedHeight(needed);
        updateGeometry();
        emit neededHeightChanged(needed);
    }
    m_text->setGeometry(contentsRect().marginsRemoved(kTextMargins));
}
