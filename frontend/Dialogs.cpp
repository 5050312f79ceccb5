/*
 * Shows the front-end's message boxes and its folder and file choosers. Each public call looks at
 * its hook first and, when one is set, hands the request over without opening a window. The hooks
 * are statics shared by the whole process, so one stays in force until it is replaced.
 */
#include "frontend/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// A folder chooser that makes the folder typed into it when there is none of that name yet, where
// the plain chooser refuses the name as "Directory not found".
class NewFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        // The folder is made before the base accept looks for it. mkpath makes missing parents
        // too; should it fail, the base still meets a missing folder and refuses it.
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && !chosen.first().isEmpty() && !QFileInfo::exists(chosen.first()))
            QDir().mkpath(chosen.first());
        QFileDialog::accept();
    }
};

QString browseForNewOrExistingFolder(QWidget *parent, const QString &prompt)
{
    NewFolderDialog dialog(parent, prompt);
    dialog.setObjectName(QStringLiteral("newFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's own dialog, whose accept is the one above.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty text when the selection is empty, where first() would need an item.
    return dialog.selectedFiles().value(0);
}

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

QString BrowseForFolder(QWidget *parent, const QString &prompt, FolderChoice choice)
{
    // A hook stands in for both kinds of chooser and is not told which choice was asked for.
    if (folderHook())
        return folderHook()(parent, prompt);
    if (choice == FolderChoice::ExistingOrNew)
        return browseForNewOrExistingFolder(parent, prompt);
    return QFileDialog::getExistingDirectory(parent, prompt, QString(), QFileDialog::ShowDirsOnly);
}

QString ChoosePaletteFile(QWidget *parent)
{
    // The palette chooser goes through the folder hook as well, so a hook can tell the two uses
    // apart by this caption.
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
