#pragma once
// A map's .ota, found as the console program finds the map: folder "maps", the map's name with ".ota", in
// each search root the loose file, then the file under "maps", then the archives by kind. The console's
// totals, the batch and the front-end's rings, territories, facts and gallery all read it through here, so
// that a loose revision beside an older copy in an archive is the one file every figure is counted with.
#include <cstddef>
#include <optional>
#include <string>

#include "gamefiles/GameFiles.h"

namespace prospectra {

// A map's .ota is a few kilobytes; anything larger than this is no .ota of a map, and is taken as none.
inline constexpr std::size_t kMaxOtaBytes = std::size_t{1} << 20;

// The .ota's file name for a map name: its extension (the part after the last dot of its last path
// component) replaced by ".ota", or ".ota" appended when it has none.
std::string otaNameOf(const std::string &mapName);

// The text of the map's .ota; none when there is no such file, it cannot be read, or it is larger than
// kMaxOtaBytes.
std::optional<std::string> readMapOta(GameFiles &files, const std::string &mapName);

} // namespace prospectra
