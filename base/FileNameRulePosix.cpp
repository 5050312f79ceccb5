/*
 * Reports no problem for any path, since Windows' naming rules do not bind here.
 */
#include "base/FileNameRule.h"

namespace prospectra {

std::optional<std::string> pathProblemHere(std::string_view) { return std::nullopt; }

std::optional<std::string> namesProblemHere(std::string_view) { return std::nullopt; }

} // namespace prospectra
