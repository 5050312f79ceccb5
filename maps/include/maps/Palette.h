#pragma once
// The game's palette (palettes\PALETTE.PAL): 256 entries of four bytes, red, green, blue and one unused.
// Tile graphics are indices into it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace prospectra {

struct PaletteColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const PaletteColour &) const = default;
};

struct Palette {
    static constexpr size_t kEntries = 256;
    static constexpr size_t kEntrySize = 4;
    static constexpr size_t kFileSize = kEntries * kEntrySize;

    std::array<PaletteColour, kEntries> entries{};

    // The palette of a file's bytes; none when they are too few. Bytes past the last entry are not read.
    static std::optional<Palette> fromBytes(std::span<const uint8_t> bytes);
};

} // namespace prospectra
