#pragma once
// The message boxes of the survey runners, replaceable so that tests never block on them.
#include <QMessageBox>

#include <functional>

using SurveyMessageHook =
    std::function<void(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)>;

void ShowSurveyMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
// An empty hook restores the real message box.
void SetSurveyMessageHook(SurveyMessageHook hook);

// The message shown when the batch process cannot be started.
void ShowBatchStartFailure(QWidget *parent);
