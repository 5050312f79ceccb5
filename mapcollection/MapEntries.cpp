#include "mapcollection/MapEntries.h"

#include "base/AsciiCase.h"

namespace prospectra {

std::string mapStemOfEntry(std::string_view entry) {
    if (entry.size() <= kMapExtension.size() ||
        !prospectra::sameIgnoringAsciiCase(entry.substr(entry.size() - kMapExtension.size()), kMapExtension))
        return {};
    return std::string(entry.substr(0, entry.size() - kMapExtension.size()));
}

bool isListableMapEntry(std::string_view entry) {
    if (entry.find_first_of("/\\") != std::string_view::npos || entry.find("..") != std::string_view::npos)
        return false;
    for (const char c : entry) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string unusableMapName(std::string_view stem) {
    // In a name these would lead the look-up into another folder, or to another file: the look-up takes
    // "*" and "?" as wildcards. Any other character is the name's own.
    if (stem.find_first_of("/\\") != std::string_view::npos)
        return "The map's name holds a path separator, so its file cannot be looked up";
    if (stem.find_first_of("*?") != std::string_view::npos)
        return "The map's name holds \"*\" or \"?\", which the file look-up takes as wildcards";
    return {};
}

} // namespace prospectra
