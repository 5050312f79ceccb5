/*
 * A modal progress window with one bar for the jobs and, if asked for, a second one above it for
 * the maps. showMap and showJob each set the title and pass their figures to showRow, which fills
 * the row, widens the window if a text needs it and then calls the hook. The owner of the work
 * calls finish when it is done; closing the window before that emits cancelRequested.
 */
#include "frontend/ProgressDialog.h"

#include "frontend/survey/SurveyFiles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <utility>

namespace {

// One hook for all progress windows, built at first use so that it does not depend on the order in
// which static objects are set up.
ProgressDialog::ChangeHook &changeHook() {
    static ProgressDialog::ChangeHook hook;
    return hook;
}

}  // namespace

void ProgressDialog::SetChangeHook(ChangeHook hook) {
    changeHook() = std::move(hook);
}

ProgressDialog::ProgressDialog(Bars bars, QWidget *owner) : QDialog(owner) {
    // The object names are those the windows had in the form program; tests find them by these.
    const bool both = bars == Bars::MapsAndJobs;
    setObjectName(both ? QStringLiteral("frmProgress2") : QStringLiteral("frmProgress"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The starting size, which is also the lower limit in fitToTexts: two rows need more height
    // than one.
    m_minimumSize = QSize(321, both ? 144 : 65);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(7);
    if (both) {
        m_maps = addRow(QStringLiteral("Progress"), QStringLiteral("lblWork"), QStringLiteral("lblPercent"));
        m_jobs = addRow(QStringLiteral("ProgressBar1"), QStringLiteral("Label2"), QStringLiteral("Label1"));
    } else {
        m_jobs = addRow(QStringLiteral("Progress"), QStringLiteral("lblWork"), QStringLiteral("lblPercent"));
    }
    // Spare height gathers below the rows instead of spreading them apart.
    layout->addStretch();
    fitToTexts();
    // Read after fitToTexts, which has just fixed the size; before it, the window would be centred
    // by a wrong size.
    const QSize client = size();
    if (owner)
        move(owner->geometry().center() - QPoint(client.width() / 2, client.height() / 2));
}

// Needs the constructor's QVBoxLayout to be installed already, as the cast below relies on it. The
// widgets belong to the dialog; the returned row only points to them.
ProgressDialog::Row ProgressDialog::addRow(const QString &barName, const QString &workName,
                                           const QString &percentName) {
    Row row;
    row.bar = new QProgressBar(this);
    row.bar->setObjectName(barName);
    row.bar->setRange(0, 100);
    row.bar->setValue(0);
    row.bar->setTextVisible(false);
    row.bar->setMinimumSize(305, 33);
    row.work = new QLabel(this);
    row.work->setObjectName(workName);
    row.work->setMinimumSize(201, 17);
    row.percent = new QLabel(this);
    row.percent->setObjectName(percentName);
    row.percent->setMinimumSize(81, 17);
    row.percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *labels = new QHBoxLayout;
    labels->addWidget(row.work);
    labels->addStretch();
    labels->addWidget(row.percent);
    auto *rows = static_cast<QVBoxLayout *>(layout());
    rows->addWidget(row.bar);
    rows->addLayout(labels);
    return row;
}

// The window keeps its first size unless a text needs more; it never shrinks while open.
void ProgressDialog::fitToTexts() {
    // The larger of both in each direction, kept for the next call: 321 by 65 against a need of
    // 400 by 60 gives 400 by 65.
    m_minimumSize = m_minimumSize.expandedTo(layout()->totalMinimumSize());
    setFixedSize(m_minimumSize);
}

void ProgressDialog::show(const Row &row, const QString &work, qint16 current, qint16 total) {
    row.work->setText(work);
    const ProgressFigures figures = ProgressFor(current, total);
    // Bar and label are set independently; one without a new figure keeps what it showed last.
    if (figures.hasBar)
        row.bar->setValue(figures.bar);
    if (figures.hasLabel)
        row.percent->setText(figures.label);
}

void ProgressDialog::showRow(const Row &row, const QString &work, qint16 current, qint16 total) {
    show(row, work, current, total);
    fitToTexts();
    // Called last, so that the hook sees the new texts and the final size.
    if (changeHook())
        changeHook()(*this);
}

void ProgressDialog::showMap(const QString &map, qint16 index, qint16 count) {
    setWindowTitle(QStringLiteral("Parsing All Maps"));
    // A window with only the jobs bar has no maps row, so there only the title changes.
    if (m_maps.bar)
        showRow(m_maps, map, index, count);
}

void ProgressDialog::showJob(const QString &jobLabel, qint16 done, qint16 total) {
    setWindowTitle(QStringLiteral("Parsing Features"));
    showRow(m_jobs, jobLabel, done, total);
}

void ProgressDialog::finish() {
    // Set before accept, so that a reject arriving later is not reported as a cancel.
    m_finished = true;
    accept();
}

// Escape and the close button both end up here. The signal goes out before the dialog is hidden by
// the base class.
void ProgressDialog::reject() {
    if (!m_finished)
        emit cancelRequested();
    QDialog::reject();
}
