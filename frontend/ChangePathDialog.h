#pragma once
// Opened modally from the main window's Options menu: OK stores the chosen directory and runs the
// start-up again, Cancel only closes.
#include "GamePathDialog.h"

class MainWindow;

class ChangePathDialog : public GamePathDialog {
    Q_OBJECT
public:
    explicit ChangePathDialog(MainWindow *main);

public slots:
    void okClicked() override;
    void cancelClicked() override;

private:
    MainWindow *m_main;
};
