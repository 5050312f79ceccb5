/*
 * Lets the user pick a game directory or give up, then passes control on. Accepting stores the
 * path, closes the window and runs the main window's StartUp; refusing closes it and calls
 * EndProgram. Escape and the window frame take the refusing path, with m_finished telling
 * closeEvent whether a choice was already made.
 */
#include "frmNotFound.h"

#include "GameDirectory.h"
#include "ProgramEnd.h"
#include "frmMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

frmNotFound::frmNotFound(frmMain *main) : GamePathDialog(nullptr, 157, 96), m_main(main)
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
    setTabOrder(Text1(), Command1());
    setTabOrder(Command1(), Command2());
    setTabOrder(Command2(), Command3());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmNotFound::Command2_Click()
{
    SaveGameDirectory(Text1()->text());
    // Set before close(), which calls closeEvent at once; otherwise this close would count as
    // Cancel and end the program.
    m_finished = true;
    close();
    // Deletion on close waits for the event loop, so m_main can still be read here.
    m_main->show();
    m_main->StartUp();
}

void frmNotFound::Command3_Click()
{
    m_finished = true;
    close();
    EndProgram(0);
}

void frmNotFound::reject()
{
    Command3_Click();
}

void frmNotFound::closeEvent(QCloseEvent *event)
{
    if (!m_finished) {
        // The nested close() returns at once because the window is already closing.
        Command3_Click();
        return;
    }
    event->accept();
}
