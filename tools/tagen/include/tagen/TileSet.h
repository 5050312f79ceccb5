#ifndef TAGEN_TILESET_H
#define TAGEN_TILESET_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace prospectra {

using TileGraphic = std::array<uint8_t, 1024>; // 32 x 32 palette indices, row by row

// What a tile shows: the height band at its four corners (0 .. 15) and one of a few variants of the
// same ground. Equal keys share one graphic, as the game's maps share tiles where the terrain repeats.
struct TileKey {
    std::array<uint8_t, 4> corners{}; // top left, top right, bottom left, bottom right
    uint8_t variant = 0;
    auto operator<=>(const TileKey &) const = default;
};

// The tile graphics of one map, made on first use of a key.
class TileSet {
public:
    // The format counts tiles in 16 bits; past this many, new keys reuse a flat tile of their band.
    static constexpr size_t maxTiles = 60000;

    explicit TileSet(uint64_t seed) : m_seed(seed) {}

    uint16_t tileFor(const TileKey &key);
    const std::vector<TileGraphic> &graphics() const { return m_graphics; }

private:
    TileGraphic render(const TileKey &key) const;

    uint64_t m_seed;
    std::map<TileKey, uint16_t> m_index;
    std::vector<TileGraphic> m_graphics;
};

// The palette index that a map's preview shows for a height.
uint8_t previewColour(uint8_t height);

// The installation's palettes\PALETTE.PAL (256 entries of red, green, blue and one unused byte), made for the
// tile graphics: each height band's shades in the colours of its ground, darker to lighter as the indices go.
std::vector<uint8_t> demoPalette();

} // namespace prospectra

#endif
