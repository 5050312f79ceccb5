/*
 * Fills the dialog that asks for the game's directory with its texts, sets the order in which Tab
 * visits its controls and centres it on the primary screen.
 */
#include "frontend/NotFoundDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

NotFoundDialog::NotFoundDialog() : GamePathDialog(nullptr, 157)
{
    setObjectName(QStringLiteral("frmNotFound"));
    // Qt deletes the dialog once it has closed, so it must live on the heap, and a plain pointer
    // to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Total Annihilation not found"));
    addText(QStringLiteral("An installation of Total Annihilation could'nt be detected on your computer. It might "
                           "be that you did'nt use your CD to install it and just copied it from another "
                           "installation."),
            41)
        ->setObjectName(QStringLiteral("Label1"));
    addText(QStringLiteral("You can now pick the path to your TA directory. If you dont or give a bad directory, this "
                           "program simply will not work."),
            33)
        ->setObjectName(QStringLiteral("Label2"));
    // Each call places its second widget right after its first, so the pairs must follow one
    // another as a chain.
    setTabOrder(pathEdit(), browseButton());
    setTabOrder(browseButton(), okButton());
    setTabOrder(okButton(), cancelButton());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
