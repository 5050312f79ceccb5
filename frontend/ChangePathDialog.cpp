#include "ChangePathDialog.h"

#include "GameDirectory.h"
#include "MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChangePathDialog::ChangePathDialog(MainWindow *main) : GamePathDialog(main, 103, 40), m_main(main)
{
    setObjectName(QStringLiteral("frmChangePath"));
    setWindowTitle(QStringLiteral("Chaging your TA installation path"));
    setModal(true);
    addText(QStringLiteral("You can now pick the new path to your TA directory. If you pick a bad directory, this "
                           "program simply will not work."),
            QRect(8, 8, 305, 33))
        ->setObjectName(QStringLiteral("Label1"));
    setTabOrder(cancelButton(), okButton());
    setTabOrder(okButton(), browseButton());
    setTabOrder(browseButton(), pathEdit());
    cancelButton()->setFocus();
}

void ChangePathDialog::okClicked()
{
    SaveGameDirectory(pathEdit()->text());
    m_main->startUp();
    accept();
}

void ChangePathDialog::cancelClicked()
{
    reject();
}
