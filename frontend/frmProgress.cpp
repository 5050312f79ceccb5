/*
 * Builds the single-bar progress window, and holds the helpers that frmProgress2 builds and
 * updates its own controls with. The constructor only prepares the timer; its owner connects and
 * starts it through Timer1(). Start sets the texts, Update moves the bar, and the window ends
 * either through Finish or through reject, which differ in whether CancelRequested is emitted.
 */
#include "frmProgress.h"

#include "survey/SurveyFiles.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

void SetUpProgressWindow(QDialog &window, const QString &name, const QSize &client) {
    window.setObjectName(name);
    window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(client);
    window.setModal(true);
    // Half the client size is taken off the owner's centre: 321 by 65 gives an offset of 160 and
    // 32. Without an owner the position is left to the window system.
    if (QWidget *owner = window.parentWidget())
        window.move(owner->geometry().center() - QPoint(client.width() / 2, client.height() / 2));
}

QProgressBar *NewProgressBar(QWidget *parent, const QString &name, const QRect &place) {
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(place);
    return bar;
}

QLabel *NewProgressLabel(QWidget *parent, const QString &name, const QRect &place, bool rightAligned) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void ShowProgress(QProgressBar *bar, QLabel *label, qint16 current, qint16 total) {
    const ProgressFigures figures = ProgressFor(current, total);
    if (figures.hasBar)
        bar->setValue(figures.bar);
    if (figures.hasLabel)
        label->setText(figures.label);
}

frmProgress::frmProgress(QWidget *owner) : QDialog(owner) {
    SetUpProgressWindow(*this, QStringLiteral("frmProgress"), QSize(321, 65));
    m_progress = NewProgressBar(this, QStringLiteral("Progress"), QRect(8, 8, 305, 33));
    m_work = NewProgressLabel(this, QStringLiteral("lblWork"), QRect(8, 48, 201, 17), false);
    m_percent = NewProgressLabel(this, QStringLiteral("lblPercent"), QRect(232, 48, 81, 17), true);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
}

void frmProgress::Start(const QString &strPart, const QString &strWork) {
    setWindowTitle(strWork);
    m_work->setText(strPart);
}

void frmProgress::Update(qint16 current, qint16 total) {
    ShowProgress(m_progress, m_percent, current, total);
    // Lets the window repaint during a long job, but timer ticks and a user's close can also run
    // here, so CancelRequested may be emitted before Update returns.
    QCoreApplication::processEvents();
}

void frmProgress::Finish() {
    // Never set back, so one window serves one survey; a later reject() then asks for no
    // cancelling.
    m_finished = true;
    m_timer->stop();
    accept();
}

void frmProgress::reject() {
    if (!m_finished) {
        // Stopped first, so that no tick follows the cancel request.
        m_timer->stop();
        emit CancelRequested();
    }
    QDialog::reject();
}
