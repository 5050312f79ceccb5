/*
 * Applies the Windows naming rules, with prefix and drive handling only for whole paths.
 */
#include "base/FileNameRule.h"

namespace prospectra {

std::optional<std::string> pathProblemHere(std::string_view path) { return windowsPathProblem(path); }

std::optional<std::string> namesProblemHere(std::string_view relativePath) { return windowsNamesProblem(relativePath); }

} // namespace prospectra
