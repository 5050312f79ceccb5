#include "frontend/ProgramEnd.h"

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
