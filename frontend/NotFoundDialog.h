#pragma once
// Shown by the start-up when the archive library knows no game directory, while the main window is
// hidden: OK stores the chosen directory and starts over, Cancel ends the program.
#include "GamePathDialog.h"

class MainWindow;

class NotFoundDialog : public GamePathDialog {
    Q_OBJECT
public:
    explicit NotFoundDialog(MainWindow *main);

public slots:
    void okClicked() override;
    void cancelClicked() override;

protected:
    // Closing the window by its frame is taken as Cancel: otherwise nothing visible would be left of a
    // program still running.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    MainWindow *m_main;
    bool m_finished = false;
};
