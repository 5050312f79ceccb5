#include "frontend/Dialogs.h"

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

} // namespace

void ShowMessage(QWidget *parent, const MessageRequest &request)
{
    if (messageHook()) {
        messageHook()(parent, request);
        return;
    }
    QMessageBox box(request.icon, request.title, request.text, QMessageBox::Ok, parent);
    box.exec();
}

QString BrowseForFolder(QWidget *parent, const QString &prompt)
{
    if (folderHook())
        return folderHook()(parent, prompt);
    return QFileDialog::getExistingDirectory(parent, prompt, QString(), QFileDialog::ShowDirsOnly);
}

QString ChoosePaletteFile(QWidget *parent)
{
    const QString caption = QStringLiteral("Load VGR Palette");
    if (folderHook())
        return folderHook()(parent, caption);
    return QFileDialog::getOpenFileName(parent, caption, QString(),
                                        QStringLiteral("VGR Palette File (*.PAL *.pal);;All Files(*.*) (*)"));
}

void SetMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

void SetFolderHook(FolderHook hook)
{
    folderHook() = std::move(hook);
}
