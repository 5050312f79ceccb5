/*
 * Passes path bytes through unchanged between strings, filesystem paths and fopen, since POSIX
 * names are plain bytes.
 */
#include "base/SystemPath.h"

namespace prospectra {

std::filesystem::path filePath(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string pathText(const std::filesystem::path &path) { return path.string(); }

std::FILE *openStdioFile(const std::string &utf8, const char *mode) { return std::fopen(utf8.c_str(), mode); }

} // namespace prospectra
