/*
 * Joins names to the current directory and records the paths for deletion at exit until they are
 * released.
 */
#include "archives/TempFiles.h"

#include "archives/Platform.h"
#include "base/ExitCleanup.h"

namespace tempfiles {

std::string track(const std::string &name) {
    std::string path = platform::currentDirectory() + "/" + name;
    base::removeAtExit(path);
    return path;
}

void release(const std::string &absolutePath) {
    // Deleted before it is forgotten, so a stop in between still finds the record.
    platform::removeFile(absolutePath);
    base::forgetAtExit(absolutePath);
}

size_t liveCount() { return base::pathsRemovedAtExit(); }

} // namespace tempfiles
