/*
 * Shows two levels of progress with the helpers of frmProgress: the Main methods drive the upper
 * bar and labels, the Sub methods the lower ones. Both levels share one caption and one m_finished
 * flag. Finish and reject each stop both timers, but only a reject before Finish emits
 * CancelRequested.
 */
#include "frmProgress2.h"

#include "frmProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

frmProgress2::frmProgress2(QWidget *owner) : QDialog(owner) {
    SetUpProgressWindow(*this, QStringLiteral("frmProgress2"), QSize(321, 144));
    m_progress = NewProgressBar(this, QStringLiteral("Progress"), QRect(8, 8, 305, 33));
    m_work = NewProgressLabel(this, QStringLiteral("lblWork"), QRect(8, 48, 201, 17), false);
    m_percent = NewProgressLabel(this, QStringLiteral("lblPercent"), QRect(232, 48, 81, 17), true);
    // The lower group repeats the upper one 72 pixels further down: the bar moves from 8 to 80,
    // the labels from 48 to 120.
    m_progressSub = NewProgressBar(this, QStringLiteral("ProgressBar1"), QRect(8, 80, 305, 33));
    m_workSub = NewProgressLabel(this, QStringLiteral("Label2"), QRect(8, 120, 201, 17), false);
    m_percentSub = NewProgressLabel(this, QStringLiteral("Label1"), QRect(232, 120, 81, 17), true);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(100);
    // Fires once per start, unlike Timer1, which repeats every 100 ms until stopped.
    m_timer2->setSingleShot(true);
}

void frmProgress2::StartMain(const QString &strPart, const QString &strWork) {
    setWindowTitle(strWork);
    m_work->setText(strPart);
}

void frmProgress2::UpdateMain(qint16 current, qint16 total) {
    ShowProgress(m_progress, m_percent, current, total);
    QCoreApplication::processEvents();
}

void frmProgress2::StartSub(const QString &strPart, const QString &strWork) {
    // Replaces the caption StartMain set, so the last of the two calls decides the title.
    setWindowTitle(strWork);
    m_workSub->setText(strPart);
}

void frmProgress2::UpdateSub(qint16 current, qint16 total) {
    ShowProgress(m_progressSub, m_percentSub, current, total);
    // Pending events include a user's close, so the cancel request can arrive inside this call.
    QCoreApplication::processEvents();
}

void frmProgress2::Finish() {
    m_finished = true;
    m_timer1->stop();
    m_timer2->stop();
    accept();
}

void frmProgress2::reject() {
    if (!m_finished) {
        m_timer1->stop();
        m_timer2->stop();
        emit CancelRequested();
    }
    QDialog::reject();
}
