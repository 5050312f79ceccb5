#pragma once
// The extensions of the game's archives, in the order the console program's file search tries them
// within one folder: an archive of an earlier extension wins over one of a later.
#include <string_view>

namespace prospectra {

inline constexpr std::string_view kArchiveExtensions[] = {".gp3", ".gpf", ".ccx", ".ufo", ".hpi"};

} // namespace prospectra
