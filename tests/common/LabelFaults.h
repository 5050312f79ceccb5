#pragma once
// What is wrong with a layout of start rings and their labels, one line per fault: a label over another
// label or over a ring not its own, a plate off the picture, a line to a plate across a label, and, where
// the picture has room, a label shown short or not at all.
#include "frontend/startpositions/StartRingLayout.h"

#include <QStringList>

inline QStringList StartLabelFaults(const StartRingLayout &layout, const QStringList &labels, const QRectF &picture,
                                    bool room) {
    QStringList faults;
    for (qsizetype i = 0; i < layout.labels.size(); ++i) {
        const StartLabelPlace &label = layout.labels[i];
        if (label.text.isEmpty()) {
            if (room)
                faults << labels.value(i) + " missing";
            continue;
        }
        const QString name = label.text;
        if (room && label.text != labels.value(i))
            faults << name + " shortened";
        if (label.onPlate && !picture.contains(label.box))
            faults << name + " off the picture";
        if (!label.onPlate && label.leader)
            faults << name + " has a line to its ring";
        for (qsizetype j = 0; j < layout.labels.size(); ++j) {
            if ((j != i || label.onPlate) && layout.rings[j].intersects(label.box))
                faults << name + " over ring " + QString::number(j + 1);
            const StartLabelPlace &other = layout.labels[j];
            if (j == i || other.text.isEmpty())
                continue;
            if (other.box.intersects(label.box))
                faults << name + " over " + other.text;
            // The line looked at every hundredth of its length, apart from how the layout tests it.
            for (int k = 0; label.leader && k <= 100; ++k)
                if (other.box.contains(label.leader->pointAt(k / 100.0))) {
                    faults << name + "'s line over " + other.text;
                    break;
                }
        }
    }
    faults.removeDuplicates();
    return faults;
}
