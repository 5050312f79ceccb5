#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

MessageHook &messageHook()
{
    static MessageHook hook;
    return hook;
}

FolderHook &folderHook()
{
    static FolderHook hook;
    return hook;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void ShowMessage(QWidget *parent, const MessageRequest &request)
{
    if (messageHook()) {
        messageHook()(parent, request);
        return;
    }
    QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::Ok, parent);
    box.exec();
}

QString BrowseForFolder(QWidget *parent, const QString &prompt)
{
    if (folderHook())
        return folderHook()(parent, prompt);
    return QFileDialog::getExistingDirectory(parent, prompt, QString(), QFileDialog::ShowDirsOnly);
}

void SetMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

void SetFolderHook(FolderHook hook)
{
    folderHook() = std::move(hook);
}
