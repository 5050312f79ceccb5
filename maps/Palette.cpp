/*
 * Turns 1024 bytes into 256 colours, reading three bytes of each entry and skipping the fourth;
 * shorter input gives no palette at all.
 */
#include "maps/Palette.h"

#include "base/ByteReader.h"

namespace prospectra {

std::optional<Palette> Palette::fromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFileSize)
        return std::nullopt;
    Palette palette;
    prospectra::ByteReader in(bytes);
    for (PaletteColour &entry : palette.entries)
        if (!(in.u8(entry.red) && in.u8(entry.green) && in.u8(entry.blue) && in.skip(1)))
            return std::nullopt;
    return palette;
}

} // namespace prospectra
