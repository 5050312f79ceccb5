#pragma once
// Shown by the start-up when the archive library knows no game directory, while the main window is
// hidden: OK stores the chosen directory and accepts (the main window then starts over), Cancel, Escape
// and the close box reject (the program then ends: nothing visible would be left of it otherwise).
// The window deletes itself once closed.
#include "frontend/GamePathDialog.h"

class NotFoundDialog : public GamePathDialog {
    Q_OBJECT
public:
    NotFoundDialog();
};
