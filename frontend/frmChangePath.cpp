/*
 * Fills the path dialog with its text, focus order and button actions. Confirming saves the typed
 * directory and restarts the main window's start-up before the dialog closes.
 */
#include "frmChangePath.h"

#include "GameDirectory.h"
#include "frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmChangePath::frmChangePath(frmMain *main) : GamePathDialog(main, 103, 40), m_main(main)
{
    setObjectName(QStringLiteral("frmChangePath"));
    setWindowTitle(QStringLiteral("Chaging your TA installation path"));
    setModal(true);
    addText(QStringLiteral("You can now pick the new path to your TA directory. If you pick a bad directory, this "
                           "program simply will not work."),
            QRect(8, 8, 305, 33))
        ->setObjectName(QStringLiteral("Label1"));
    // The calls chain on one another, giving Command3, Command2, Command1, Text1; their order
    // matters.
    setTabOrder(Command3(), Command2());
    setTabOrder(Command2(), Command1());
    setTabOrder(Command1(), Text1());
    Command3()->setFocus();
}

void frmChangePath::Command2_Click()
{
    // Saving comes first because StartUp asks for the game directory again.
    SaveGameDirectory(Text1()->text());
    m_main->StartUp();
    accept();
}

void frmChangePath::Command3_Click()
{
    reject();
}
