#pragma once
// Whole-file writes into the output folder that replace their target only once complete.
#include <string>
#include <string_view>

namespace prospectra {

// False, with the target untouched, when the bytes could not all be written.
bool replaceFile(const std::string &path, std::string_view bytes);

} // namespace prospectra
