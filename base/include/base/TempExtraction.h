#pragma once
// The names of the files the console program extracts from archives to read them: this prefix and a
// number, in its current directory. The front-end deletes any such file that an interrupted survey left.
#include <string_view>

namespace base {

inline constexpr std::string_view kTempExtractionPrefix = "_$HPI_TempExtractionFile_";

} // namespace base
