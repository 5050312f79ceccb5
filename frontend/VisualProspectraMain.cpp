#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "frontend/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program ends only through its closing steps (the main window's close, or Cancel while the
    // game directory is unknown), never because its last visible window went away.
    app.setQuitOnLastWindowClosed(false);
    // Ended from outside (Ctrl+C, a logout, kill): the outside archives still get their names back.
    WatchTerminationSignals([](int signal) { EndProgram(128 + signal); });
    MainWindow window;
    window.load();
    const int status = app.exec();
    EndProgram(status);
    return status;
}
