/*
 * Finds the program's folder through Linux's /proc link to the running executable; empty when that
 * cannot be read.
 */
#include "gamefiles/DiskFiles.h"

#include <filesystem>
#include <system_error>

namespace prospectra {

std::string executableDirectory() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

} // namespace prospectra
