#pragma once
// The front-end's message boxes and folder browser, replaceable so that tests never block on them.
#include <QString>

#include <functional>

class QWidget;

enum class MessageIcon { None, Information, Critical };

struct MessageRequest {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
};

using MessageHook = std::function<void(QWidget *parent, const MessageRequest &request)>;
using FolderHook = std::function<QString(QWidget *parent, const QString &prompt)>;

// A message box with an OK button; returns when it has been closed.
void ShowMessage(QWidget *parent, const MessageRequest &request);
// The chosen directory, or an empty text when the user cancelled.
QString BrowseForFolder(QWidget *parent, const QString &prompt);

// An empty hook restores the real dialog.
void SetMessageHook(MessageHook hook);
void SetFolderHook(FolderHook hook);
