#pragma once
// The front-end's message boxes and file choosers: every one the program shows goes through here, so
// that a test can replace them all with one hook each and never block on a dialog.
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

struct MessageRequest {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

using MessageHook = std::function<void(QWidget *parent, const MessageRequest &request)>;
using FolderHook = std::function<QString(QWidget *parent, const QString &prompt)>;

// A message box with an OK button; returns when it has been closed.
void ShowMessage(QWidget *parent, const MessageRequest &request);
enum class FolderChoice {
    Existing,
    ExistingOrNew, // a name typed for a folder that does not exist yet makes it
};
// The chosen directory, or an empty text when the user cancelled.
QString BrowseForFolder(QWidget *parent, const QString &prompt, FolderChoice choice = FolderChoice::Existing);
// The chosen palette file for a picture without one, or an empty text when the user cancelled.
QString ChoosePaletteFile(QWidget *parent);

// An empty hook restores the real dialog. The folder hook also answers the palette choice.
void SetMessageHook(MessageHook hook);
void SetFolderHook(FolderHook hook);
