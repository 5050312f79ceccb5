/*
 * Reduces one leading slash or backslash to "/"; otherwise the start is empty.
 */
#include "base/PathIgnoringCase.h"

namespace prospectra {

PathStart pathStart(std::string_view path)
{
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        return {"/", 1};
    return {};
}

} // namespace prospectra
