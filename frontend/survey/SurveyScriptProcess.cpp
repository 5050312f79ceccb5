#include "frontend/survey/SurveyScriptProcess.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"

#include <QProcessEnvironment>

#include <csignal>
#include <unistd.h>

namespace {

QString &shell() {
    static QString program = QStringLiteral("/bin/sh");
    return program;
}

constexpr int kStopWaitMs = 2000;

}  // namespace

SurveyScriptProcess::SurveyScriptProcess(QObject *parent) : QObject(parent) {
    // The console program may ask a question on its input; an empty input answers it at once.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

SurveyScriptProcess::~SurveyScriptProcess() {
    Stop();
}

void SurveyScriptProcess::SetShell(const QString &program) {
    shell() = program;
}

bool SurveyScriptProcess::Start(const QString &scriptFile, const QString &errorLog) {
    m_process.setStandardErrorFile(errorLog);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString path = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("PATH"), SurveyScriptSearchPath(path));
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(WorkDirectory());
    m_process.start(shell(), {scriptFile});
    return m_process.waitForStarted();
}

void SurveyScriptProcess::Stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process.processId());
    ::kill(-group, SIGTERM);
    if (!m_process.waitForFinished(kStopWaitMs)) {
        ::kill(-group, SIGKILL);
        m_process.waitForFinished(kStopWaitMs);
    }
    // The console run may outlive the shell for a moment; the group is gone once it has no member.
    ::kill(-group, SIGKILL);
}
