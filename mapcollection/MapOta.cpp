#include "mapcollection/MapOta.h"

#include <istream>


namespace prospectra {

std::string otaNameOf(const std::string &mapName) {
    const std::size_t dot = mapName.rfind('.');
    const bool hasExtension = dot != std::string::npos && mapName.find_first_of("\\/", dot) == std::string::npos;
    return (hasExtension ? mapName.substr(0, dot) : mapName) + ".ota";
}

std::optional<std::string> readMapOta(GameFiles &files, const std::string &mapName) {
    constexpr auto limit = std::streamsize(kMaxOtaBytes);
    // The .ota only adds to what is told of a map: one that cannot be read is as a missing one.
    const Result<GameFiles::File> found = files.open("maps", otaNameOf(mapName));
    if (!found || !*found)
        return std::nullopt;
    std::istream &stream = **found;
    std::string ota(kMaxOtaBytes + 1, '\0');
    stream.read(ota.data(), limit + 1);
    ota.resize(std::size_t(stream.gcount()));
    if (stream.bad() || ota.size() > kMaxOtaBytes)
        return std::nullopt;
    return ota;
}

} // namespace prospectra
