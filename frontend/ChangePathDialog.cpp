/*
 * Builds the modal window for changing the stored game directory; the base dialog brings the path
 * row, the buttons and the saving, and the constructor adds the text and the keyboard order.
 */
#include "frontend/ChangePathDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChangePathDialog::ChangePathDialog(QWidget *owner) : GamePathDialog(owner, 103)
{
    setObjectName(QStringLiteral("frmChangePath"));
    setWindowTitle(QStringLiteral("Chaging your TA installation path"));
    setModal(true);
    addText(QStringLiteral("You can now pick the new path to your TA directory. If you pick a bad directory, this "
                           "program simply will not work."),
            33)
        ->setObjectName(QStringLiteral("Label1"));
    setTabOrder(cancelButton(), okButton());
    setTabOrder(okButton(), browseButton());
    setTabOrder(browseButton(), pathEdit());
    cancelButton()->setFocus();
}
