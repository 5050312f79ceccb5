#pragma once
// The system's part of the exit cleanup: removing a file from a stop handler, installing the handlers and
// keeping the code they point into loaded. ExitCleanup.cpp keeps the recorded paths for every system.
namespace prospectra::exitcleanup {

// Deletes a file; safe inside a stop handler.
void removeFile(const char *path);
// Installs the handlers of the stop signals (or the console's stop events), each of which calls
// removeLiveFiles() and then ends the process as the event would have.
void installStopHandlers();
// Keeps the module that holds this code loaded while the handlers point into it.
void keepModuleLoaded();

// Deletes every recorded file that the handlers can see; safe inside a stop handler.
void removeLiveFiles();

} // namespace prospectra::exitcleanup
