#include "NotFoundDialog.h"

#include "GameDirectory.h"
#include "ProgramEnd.h"
#include "MainWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

NotFoundDialog::NotFoundDialog(MainWindow *main) : GamePathDialog(nullptr, 157, 96), m_main(main)
{
    setObjectName(QStringLiteral("frmNotFound"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Total Annihilation not found"));
    addText(QStringLiteral("An installation of Total Annihilation could'nt be detected on your computer. It might "
                           "be that you did'nt use your CD to install it and just copied it from another "
                           "installation."),
            QRect(8, 8, 305, 41))
        ->setObjectName(QStringLiteral("Label1"));
    addText(QStringLiteral("You can now pick the path to your TA directory. If you dont or give a bad directory, this "
                           "program simply will not work."),
            QRect(8, 64, 305, 33))
        ->setObjectName(QStringLiteral("Label2"));
    setTabOrder(pathEdit(), browseButton());
    setTabOrder(browseButton(), okButton());
    setTabOrder(okButton(), cancelButton());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void NotFoundDialog::okClicked()
{
    SaveGameDirectory(pathEdit()->text());
    m_finished = true;
    close();
    m_main->show();
    m_main->startUp();
}

void NotFoundDialog::cancelClicked()
{
    m_finished = true;
    close();
    EndProgram(0);
}

void NotFoundDialog::reject()
{
    cancelClicked();
}

void NotFoundDialog::closeEvent(QCloseEvent *event)
{
    if (!m_finished) {
        cancelClicked();
        return;
    }
    event->accept();
}
