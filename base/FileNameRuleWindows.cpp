#include "base/FileNameRule.h"

namespace prospectra {

std::optional<std::string> pathProblemHere(std::string_view path) { return windowsPathProblem(path); }

} // namespace prospectra
