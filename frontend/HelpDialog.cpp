/*
 * Shows help.html from the share directory in a modal window of fixed size, which closes on OK or
 * when another window of the application becomes active.
 */
#include "frontend/HelpDialog.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

HelpDialog::HelpDialog(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("User guide"));
    setFixedSize(678, 459);
    setModal(true);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setGeometry(8, 8, 665, 417);
    m_browser->setOpenExternalLinks(false);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(584, 432, 89, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_browser->setSource(QUrl::fromLocalFile(JoinPath(ShareDirectory(), QStringLiteral("help.html"))));
    // Subtracting half the dialog's own size turns the owner's centre into a top left corner.
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void HelpDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    // There is no active window when the user has gone to another program, and the guide then
    // stays open.
    const QWidget *active = QApplication::activeWindow();
    if (active && active != this)
        reject();
}
