#include "mapcollection/MapOta.h"

#include <istream>

#include "base/xGeneral.h"

namespace prospectra {

std::string otaNameOf(const std::string &mapName) {
    const std::size_t dot = mapName.rfind('.');
    const bool hasExtension = dot != std::string::npos && mapName.find_first_of("\\/", dot) == std::string::npos;
    return (hasExtension ? mapName.substr(0, dot) : mapName) + ".ota";
}

std::optional<std::string> readMapOta(HPI &hpi, const std::string &mapName) {
    constexpr auto limit = std::streamsize(kMaxOtaBytes);
    std::string ota;
    try {
        std::istream *stream = hpi.open("maps", otaNameOf(mapName), HPI::Extraction::toMemory);
        if (!stream)
            return std::nullopt;
        ota.resize(kMaxOtaBytes + 1);
        stream->read(ota.data(), limit + 1);
        ota.resize(std::size_t(stream->gcount()));
        const bool readWhole = !stream->bad();
        hpi.close(stream);
        if (!readWhole || ota.size() > kMaxOtaBytes)
            return std::nullopt;
    } catch (const xGeneral &) {
        // The .ota only adds to what is told of a map: one that cannot be read is as a missing one.
        return std::nullopt;
    }
    return ota;
}

} // namespace prospectra
