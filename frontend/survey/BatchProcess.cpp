#include "frontend/survey/BatchProcess.h"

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

BatchProcess::BatchProcess(QObject *parent) : QObject(parent) {
    // The console program may ask a question on its input; an empty input answers it at once.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

BatchProcess::~BatchProcess() {
    Stop();
}

void BatchProcess::SetShell(const QString &program) {
    shell() = program;
}

bool BatchProcess::Start(const QString &batchFile, const QString &errorLog) {
    m_process.setStandardErrorFile(errorLog);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString path = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("PATH"), BatchSearchPath(path));
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(WorkDirectory());
    m_process.start(shell(), {batchFile});
    return m_process.waitForStarted();
}

void BatchProcess::Stop() {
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
