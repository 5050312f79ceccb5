/*
 * Shows survey messages through the installed hook or, without one, in a modal box that blocks
 * until it is closed. The hook lives in a function's static variable, shared by all callers, and
 * the start failure message takes the same path.
 */
#include "survey/SurveyMessages.h"

namespace {

SurveyMessageHook &hook() {
    static SurveyMessageHook installed;
    return installed;
}

}  // namespace

void ShowSurveyMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text) {
    if (hook()) {
        hook()(parent, icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void SetSurveyMessageHook(SurveyMessageHook installed) {
    hook() = std::move(installed);
}

void ShowBatchStartFailure(QWidget *parent) {
    ShowSurveyMessage(parent, QMessageBox::Critical, QStringLiteral("Visual Prospectra"),
                      QStringLiteral("The survey could not be started: the command interpreter did not run."));
}
