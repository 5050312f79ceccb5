#pragma once
// The user guide: "help.html" from the program directory in a browser, and an OK button. The window
// also closes when another window of the program takes the activation from it.
#include <QDialog>

class QTextBrowser;

class HelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit HelpDialog(QWidget *owner);

    QTextBrowser *browser() const { return m_browser; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QTextBrowser *m_browser;
};
