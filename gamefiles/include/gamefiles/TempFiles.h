#pragma once
// The live temporary extraction files of the current directory. Whatever is registered here and not
// released is deleted when the process ends, however it ends short of a kill (see base/ExitCleanup.h).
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
