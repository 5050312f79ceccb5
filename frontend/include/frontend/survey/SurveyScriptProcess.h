#pragma once
// The script process of a survey: "Profile.bat" run by /bin/sh in the program directory, with that
// directory first on PATH so that "prospectra" resolves, no window and no console. It runs in a process
// group of its own so that stopping it also stops the console run it started.
#include <QObject>
#include <QProcess>

class SurveyScriptProcess : public QObject {
    Q_OBJECT
public:
    explicit SurveyScriptProcess(QObject *parent = nullptr);
    ~SurveyScriptProcess() override;

    // Starts the survey script, its error output (and that of every program it runs) going to errorLog;
    // false when the shell cannot be started.
    bool Start(const QString &scriptFile, const QString &errorLog);
    // Ends the script process and everything it started, and waits until they are gone.
    void Stop();

    // The shell to run the survey script with; tests may name one that does not exist.
    static void SetShell(const QString &shell);

private:
    QProcess m_process;
};
