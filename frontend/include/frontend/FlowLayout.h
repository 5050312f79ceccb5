#pragma once
// Items side by side in rows, a new row begun where the next item would pass the right edge, as words
// wrap in a line of text: the height the layout needs follows from the width it is given.
#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    // `spacing` between the items of a row; every row at least `rowHeight` high, rows touching.
    FlowLayout(int spacing, int rowHeight);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // The width, margins included, of the first `count` items side by side in one row.
    int rowWidth(int count) const;

private:
    struct Flow {
        int rows = 0;
        int height = 0;
    };
    // The rows the items take within `width` (margins excluded); with `place`, the items are put there.
    Flow flow(const QRect &area, bool place) const;
    int horizontalMargins() const;
    int verticalMargins() const;

    QList<QLayoutItem *> m_items;
    int m_rowHeight;
};
