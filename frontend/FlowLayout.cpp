/*
 * Lays items out from left to right in rows and starts a new row when the next item does not fit.
 * The same walk, flow, measures and places, so the height promised for a width is the height used
 * at that width. The layout owns its items and deletes those still in it at the end.
 */
#include "frontend/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int spacing, int rowHeight) : m_rowHeight(rowHeight)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::horizontalMargins() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int FlowLayout::verticalMargins() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

FlowLayout::Flow FlowLayout::flow(const QRect &area, bool place) const
{
    Flow flow;
    int rowTop = area.top();
    int rowHeight = 0;
    int end = area.left(); // right edge of the last item of the row, exclusive
    for (QLayoutItem *item : m_items) {
        // Empty items, such as hidden widgets, take neither room nor spacing.
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        int left = flow.rows == 0 ? area.left() : end + spacing();
        // An item wider than the whole row still gets a row of its own rather than none.
        if (flow.rows == 0 || (left > area.left() && left + size.width() > area.left() + area.width())) {
            // Rows follow each other without a gap. In a width of 100 with spacing 5, items of 40
            // and 50 end at 95; a third of 30 would start at 100 and so opens a new row.
            rowTop += rowHeight;
            rowHeight = 0;
            left = area.left();
            ++flow.rows;
        }
        const int height = std::max(m_rowHeight, size.height());
        if (place)
            item->setGeometry(QRect(left, rowTop, size.width(), height));
        end = left + size.width();
        rowHeight = std::max(rowHeight, height);
    }
    // Without visible items this is 0, as rowTop has not moved.
    flow.height = rowTop + rowHeight - area.top();
    return flow;
}

int FlowLayout::heightForWidth(int width) const
{
    return flow(QRect(0, 0, width - horizontalMargins(), 0), false).height + verticalMargins();
}

QSize FlowLayout::minimumSize() const
{
    int widest = 0;
    // The widest item sets the minimum width, since narrower ones can wrap beneath each other.
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            widest = std::max(widest, item->sizeHint().width());
    return QSize(widest + horizontalMargins(), heightForWidth(widest + horizontalMargins()));
}

QSize FlowLayout::sizeHint() const
{
    // count() may include empty items, but rowWidth skips them, so the hint is all visible items
    // in one row.
    const int width = rowWidth(count());
    return QSize(width, heightForWidth(width));
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    flow(rect.marginsRemoved(contentsMargins()), true);
}

int FlowLayout::rowWidth(int count) const
{
    int width = 0;
    int placed = 0;
    for (QLayoutItem *item : m_items) {
        if (placed == count)
            break;
        if (item->isEmpty())
            continue;
        // Spacing comes before every item but the first: three items of 20 with spacing 5 make 70.
        width += (placed++ > 0 ? spacing() : 0) + item->sizeHint().width();
    }
    return width + horizontalMargins();
}
