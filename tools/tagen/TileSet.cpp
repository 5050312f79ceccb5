#include "tagen/TileSet.h"

#include "tagen/Random.h"

#include <algorithm>

using namespace prospectra;

namespace prospectra {

namespace {

// First palette index of the ten shades used for each height band, lowest band first: deep and shallow
// water, beach, lowland, grass, hills, rock and snow. Darker ground has lower indices, so the grey of a
// survey picture rises with the land.
constexpr std::array<uint8_t, 16> bandBase{8, 20, 32, 44, 64, 76, 88, 100, 112, 124, 136, 150, 164, 180, 196, 212};

uint8_t shade(const TileKey &key, uint64_t seed, int px, int py, int band)
{
    const uint64_t keyBits = uint64_t(key.corners[0]) | uint64_t(key.corners[1]) << 8 |
                             uint64_t(key.corners[2]) << 16 | uint64_t(key.corners[3]) << 24 |
                             uint64_t(key.variant) << 32;
    if (band < 4) // water: gentle ripples along the rows
        return uint8_t((px / 3 + py * 2 + key.variant * 5 + ((py / 4) % 2) * 3) % 10 / 2);
    // Land: grainy texture in 2 x 2 pixel grains.
    const uint64_t h = mix64(seed ^ mix64(keyBits * 1024 + uint64_t(py / 2) * 32 + uint64_t(px / 2)));
    return uint8_t(h % 10);
}

} // namespace

uint16_t TileSet::tileFor(const TileKey &key)
{
    if (auto it = m_index.find(key); it != m_index.end())
        return it->second;
    if (m_graphics.size() >= maxTiles) {
        TileKey flat;
        flat.corners.fill(key.corners[0]);
        if (auto it = m_index.find(flat); it != m_index.end())
            return it->second;
        return 0;
    }
    const auto number = uint16_t(m_graphics.size());
    m_graphics.push_back(render(key));
    m_index.emplace(key, number);
    return number;
}

TileGraphic TileSet::render(const TileKey &key) const
{
    TileGraphic tile{};
    for (int py = 0; py < 32; ++py) {
        for (int px = 0; px < 32; ++px) {
            // Height in sixteenths of a band, interpolated between the corners.
            const int top = key.corners[0] * (31 - px) + key.corners[1] * px;
            const int bottom = key.corners[2] * (31 - px) + key.corners[3] * px;
            const int level = (top * (31 - py) + bottom * py) * 16 / (31 * 31);
            // A little dither so that band edges wander instead of running straight.
            const auto dither = int(mix64(m_seed ^ uint64_t(key.variant) << 20 ^ uint64_t(py * 32 + px)) % 9) - 4;
            const int band = std::clamp((level + 8 + dither) / 16, 0, 15);
            tile[size_t(py) * 32 + size_t(px)] = uint8_t(bandBase[size_t(band)] + shade(key, m_seed, px, py, band));
        }
    }
    return tile;
}

uint8_t previewColour(uint8_t height) { return uint8_t(bandBase[height >> 4] + 4); }

std::vector<uint8_t> demoPalette()
{
    struct Rgb {
        int red, green, blue;
    };
    // The darkest and the lightest shade of each band: four depths of water, sand at the shore, then grass,
    // hills, rock and snow as the land rises.
    constexpr std::array<std::array<Rgb, 2>, 16> bandColours{{
        {{{12, 28, 84}, {22, 44, 118}}},     // deep sea
        {{{22, 48, 120}, {32, 68, 148}}},
        {{{32, 72, 152}, {46, 98, 178}}},
        {{{46, 104, 182}, {72, 140, 204}}},  // shallows
        {{{190, 172, 120}, {224, 208, 158}}}, // beach
        {{{142, 160, 84}, {168, 182, 108}}},  // lowland
        {{{76, 138, 52}, {104, 164, 74}}},    // grass
        {{{62, 124, 44}, {92, 150, 64}}},
        {{{52, 108, 40}, {82, 134, 58}}},
        {{{70, 112, 48}, {98, 134, 66}}},     // hills
        {{{96, 106, 66}, {124, 128, 88}}},
        {{{112, 108, 100}, {138, 134, 126}}}, // rock
        {{{128, 126, 122}, {156, 154, 150}}},
        {{{150, 150, 150}, {180, 180, 182}}},
        {{{178, 180, 186}, {208, 210, 216}}},
        {{{220, 224, 234}, {250, 250, 255}}}, // snow
    }};
    constexpr int shades = 10;
    std::vector<uint8_t> palette(256 * 4);
    // Indices no tile uses keep a plain grey ramp.
    for (int i = 0; i < 256; ++i)
        palette[size_t(4 * i)] = palette[size_t(4 * i + 1)] = palette[size_t(4 * i + 2)] = uint8_t(i);
    for (size_t band = 0; band < bandBase.size(); ++band) {
        const auto &[dark, light] = bandColours[band];
        for (int s = 0; s < shades; ++s) {
            const size_t at = 4 * (size_t(bandBase[band]) + size_t(s));
            palette[at] = uint8_t(dark.red + (light.red - dark.red) * s / (shades - 1));
            palette[at + 1] = uint8_t(dark.green + (light.green - dark.green) * s / (shades - 1));
            palette[at + 2] = uint8_t(dark.blue + (light.blue - dark.blue) * s / (shades - 1));
        }
    }
    return palette;
}

} // namespace prospectra
