#include "ProgramEnd.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program ends only through its closing steps (the main window's close, or Cancel while the
    // game directory is unknown), never because its last visible window went away.
    app.setQuitOnLastWindowClosed(false);
    frmMain window;
    window.Load();
    const int status = app.exec();
    EndProgram(status);
    return status;
}
