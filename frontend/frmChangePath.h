#pragma once
// Opened modally from the main window's Options menu: OK stores the chosen directory and runs the
// start-up again, Cancel only closes.
#include "GamePathDialog.h"

class frmMain;

class frmChangePath : public GamePathDialog {
    Q_OBJECT
public:
    explicit frmChangePath(frmMain *main);

public slots:
    void Command2_Click() override;
    void Command3_Click() override;

private:
    frmMain *m_main;
};
