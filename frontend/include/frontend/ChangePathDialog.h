#pragma once
// Opened modally from the main window's Options menu: OK stores the chosen directory and accepts (the
// main window then runs its start-up again), Cancel only closes.
#include "frontend/GamePathDialog.h"

class ChangePathDialog : public GamePathDialog {
    Q_OBJECT
public:
    explicit ChangePathDialog(QWidget *owner);
};
