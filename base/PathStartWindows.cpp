/*
 * Splits off a path's root as text with backslashes and the number of characters it covers, trying
 * the drive forms before a lone separator.
 */
#include "base/PathIgnoringCase.h"

namespace prospectra {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }
bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

PathStart pathStart(std::string_view path)
{
    // "C:/a" gives "C:\" and 3, while "C:a" gives "C:" and 2.
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
        const std::string drive(path.substr(0, 2));
        if (path.size() >= 3 && isSeparator(path[2]))
            return {drive + "\\", 3};
        return {drive, 2};
    }
    if (!path.empty() && isSeparator(path.front()))
        return {"\\", 1};
    return {};
}

} // namespace prospectra
