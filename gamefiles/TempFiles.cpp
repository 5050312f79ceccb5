/*
 * Thin layer over the exit clean-up list, which is its only record.
 */
#include "gamefiles/TempFiles.h"

#include "gamefiles/DiskFiles.h"
#include "base/ExitCleanup.h"

namespace tempfiles {

std::string track(const std::string &name) {
    std::string path = gamefiles::currentDirectory() + "/" + name;
    base::removeAtExit(path);
    return path;
}

void release(const std::string &absolutePath) {
    // Deleted before it is forgotten, so an exit in between still finds the path listed.
    gamefiles::removeFile(absolutePath);
    base::forgetAtExit(absolutePath);
}

size_t liveCount() { return base::pathsRemovedAtExit(); }

} // namespace tempfiles
