#pragma once
// Ending the front-end. Every way out runs the closing steps first, so that the game directory never
// stays changed (the outside archives get their names back) when the program ends on an error.
#include <QString>

#include <functional>

// The steps to run once before the program ends; MainWindow installs its closing steps here.
void SetClosingSteps(std::function<void()> steps);
// Runs the closing steps (once), then ends the process at once with the given status. Returns only
// when a test has replaced the final exit.
void EndProgram(int status = 0);

// Replaces the final exit (tests); an empty hook restores it. Callers must cope with a return.
void SetProgramEndHook(std::function<void(int status)> hook);

// Turns the signals that ask a program to end (interrupt, terminate, hang-up) into a call of `onSignal`
// from the event loop, where the closing steps may safely run. Call once, after the application exists.
void WatchTerminationSignals(void (*onSignal)(int signal));
