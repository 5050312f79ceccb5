// Steam's list of its library folders (steamapps/libraryfolders.vdf, Valve's KeyValues text).
#ifndef GAMESEARCH_STEAMLIBRARIES_H
#define GAMESEARCH_STEAMLIBRARIES_H

#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

// The library folders the text lists, in its order: the "path" of every numbered block under
// "libraryfolders", or the numbered values themselves in the older form of the file. Nothing at all when
// the text is damaged (unbalanced braces, an unterminated string, a NUL byte, nesting deeper than the file
// ever has), so a half-written file adds no guesses.
std::vector<std::string> steamLibraryFolders(std::string_view text);

} // namespace prospectra

#endif
