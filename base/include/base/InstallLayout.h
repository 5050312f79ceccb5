#pragma once
// Where an installed program finds its read-only files (help text, help page, about picture, tune):
// this folder relative to the program's own, as the install rules lay them out.
#include <string_view>

namespace prospectra {

inline constexpr std::string_view kDataFolderFromProgram = "../share/prospectra";

} // namespace prospectra
