#include "frontend/ProgramEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void()> &closingSteps()
{
    static std::function<void()> steps;
    return steps;
}

std::function<void(int)> &endHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void SetClosingSteps(std::function<void()> steps)
{
    closingSteps() = std::move(steps);
}

void SetProgramEndHook(std::function<void(int status)> hook)
{
    endHook() = std::move(hook);
}

void EndProgram(int status)
{
    // Taken out before running, so that a failure inside the steps cannot run them twice.
    std::function<void()> steps = std::move(closingSteps());
    closingSteps() = nullptr;
    if (steps)
        steps();
    if (endHook()) {
        endHook()(status);
        return;
    }
    // At once, as the original's End: nothing is left to save, and the window objects still on the
    // stack must not be torn down under the code that asked to end.
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace {

int terminationPipe[2] = {-1, -1};

void forwardSignal(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

} // namespace

void WatchTerminationSignals(void (*onSignal)(int signal)) {
    if (terminationPipe[0] >= 0 || ::pipe(terminationPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal] {
        unsigned char byte = 0;
        if (::read(terminationPipe[0], &byte, 1) == 1)
            onSignal(byte);
    });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}
