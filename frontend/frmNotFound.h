#pragma once
// Shown by the start-up when the archive library knows no game directory, while the main window is
// hidden: OK stores the chosen directory and starts over, Cancel ends the program.
#include "GamePathDialog.h"

class frmMain;

class frmNotFound : public GamePathDialog {
    Q_OBJECT
public:
    explicit frmNotFound(frmMain *main);

public slots:
    void Command2_Click() override;
    void Command3_Click() override;

protected:
    // Closing the window by its frame is taken as Cancel: otherwise nothing visible would be left of a
    // program still running.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    frmMain *m_main;
    bool m_finished = false;
};
