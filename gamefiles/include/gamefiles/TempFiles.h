#pragma once
// The process-wide register of live temporary extraction files. Whatever registered here and not released
// is deleted when the process ends: at a normal end, at std::exit (the lexer's fatal errors), when
// std::terminate runs for an exception nobody caught, and when a stop signal (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) without a handler of its own ends it. Meant for one thread.
#include <string>

namespace tempfiles {

// Records a file of the current directory by its absolute path, which is returned; to be called before the
// file is written, so that no way out of the process leaves it behind.
std::string track(const std::string &name);
// Deletes the file and forgets it.
void release(const std::string &absolutePath);
// How many files are recorded now.
size_t liveCount();

} // namespace tempfiles
