#pragma once
// Which entries of an archive's "maps" folder (or of a folder on disk) are maps, and which map names may be
// used where: names come from archives, which come from anywhere, and later become file names, command
// arguments and look-ups.
#include <string>
#include <string_view>

namespace prospectra {

// The extension of a map file; compared without regard to case.
inline constexpr std::string_view kMapExtension = ".tnt";

// The name of an entry without its ".tnt" (in any case), or empty when the entry is no map or has nothing
// before the extension.
std::string mapStemOfEntry(std::string_view entry);

// Whether the front-end may list the map of this entry: its survey's batch file and command lines take the
// name, so an entry holding "/", "\", "..", a control character, DEL or a NUL is refused, and no path can
// lead out of its folder. The whole entry counts: "a..tnt" is refused although its stem "a." holds no "..".
bool isListableMapEntry(std::string_view entry);

// Why the batch cannot survey a map of that name (without ".tnt"): it holds '/', '\', '*' or '?', which would
// lead the file look-up into another folder or to another file; empty when it can.
std::string unusableMapName(std::string_view stem);

} // namespace prospectra
