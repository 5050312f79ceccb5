/*
 * Converts between UTF-8 and the wide paths Windows takes.
 */
#include "base/SystemPath.h"

#include "base/WidePath.h"

namespace prospectra {

std::filesystem::path filePath(std::string_view utf8) { return std::filesystem::path(widePath(std::string(utf8))); }

std::string pathText(const std::filesystem::path &path) { return utf8Path(path.wstring()); }

std::FILE *openStdioFile(const std::string &utf8, const char *mode)
{
    // The name may need the long-path form; the mode is only widened.
    return _wfopen(wideFilePath(utf8).c_str(), widePath(mode).c_str());
}

} // namespace prospectra
