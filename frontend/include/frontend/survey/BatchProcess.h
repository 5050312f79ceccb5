#pragma once
// The batch process of a survey: "Profile.bat" run by /bin/sh in the program directory, with that
// directory first on PATH so that "prospectra" resolves, no window and no console. It runs in a process
// group of its own so that stopping it also stops the console run it started.
#include <QObject>
#include <QProcess>

class BatchProcess : public QObject {
    Q_OBJECT
public:
    explicit BatchProcess(QObject *parent = nullptr);
    ~BatchProcess() override;

    // Starts the batch file, its error output (and that of every program it runs) going to errorLog;
    // false when the shell cannot be started.
    bool Start(const QString &batchFile, const QString &errorLog);
    // Ends the batch process and everything it started, and waits until they are gone.
    void Stop();

    // The shell to run the batch file with; tests may name one that does not exist.
    static void SetShell(const QString &shell);

private:
    QProcess m_process;
};
