#pragma once
// A map told apart by its contents rather than by its file name: the SHA-256 of its .tnt and of its .ota, as
// `sha256sum` prints them for the files unpacked. Two copies of one name with other hashes are two versions
// of the map; one hash under two names is one map twice. A user's marks on a map (a favourite) follow it
// through renames and repacks by this identity.
#include <optional>
#include <string>

#include "gamefiles/GameFiles.h"
#include "mapcollection/MapCollection.h"

namespace prospectra {

struct MapIdentity {
    std::string tnt; // 64 lower-case hex digits; empty when the file could not be read
    std::string ota; // the same of its .ota; empty for a map without a readable .ota

    bool known() const { return !tnt.empty(); }
    // The first 12 digits of the .tnt's: enough to tell the maps of any collection apart, short enough to show.
    std::string shortForm() const { return tnt.substr(0, 12); }
    bool operator==(const MapIdentity &) const = default;
};

// A map's .tnt of more than this is no map the game could load; it is taken as unreadable.
inline constexpr std::size_t kMaxTntBytes = std::size_t{1} << 30;

// The bytes of a copy's .tnt, or with ota of its .ota, from the very file the copy names (not through the
// search); none when it is missing, cannot be read, or is larger than its kind can be.
std::optional<std::string> readCopyFile(GameFiles &files, const MapCopy &copy, bool ota);

MapIdentity identityOf(const std::optional<std::string> &tnt, const std::optional<std::string> &ota);

} // namespace prospectra
