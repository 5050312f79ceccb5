/*
 * Serialises a terrain and its features into the bytes of a map file. The tile map is built first,
 * because building it fills the tile set whose size the header states. The header then goes out
 * with zeros for the block offsets, and each offset is patched just before its block is appended.
 * The patch positions are fixed numbers, so they must change along with the order of the header
 * fields.
 */
#include "tagen/TntWriter.h"

#include <algorithm>
#include <string>

namespace tagen {

namespace {

// Map file layout. The reader takes the first 48 bytes as the header; the game pads it to 64.
constexpr uint32_t mapMarker = 0x2000;
constexpr size_t headerSize = 64;
constexpr size_t tileBytes = 1024;
constexpr size_t featureEntryBytes = 132; // a 32-bit number, then a 128-byte zero-terminated name
constexpr size_t featureNameBytes = 128;
constexpr int previewMax = 252;

// Grows a byte buffer, writing numbers with the lowest byte first whatever the byte order of the
// machine.
class ByteWriter {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u16(uint16_t v)
    {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    void bytes(const uint8_t *data, size_t n) { m_bytes.insert(m_bytes.end(), data, data + n); }
    // Overwrites four bytes that must already have been written; the buffer does not grow.
    void patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    size_t size() const { return m_bytes.size(); }
    // Moves the buffer out, so this has to be the last call on the writer.
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Sixteen bands of sixteen heights: 90 falls in band 5.
uint8_t band(uint8_t height) { return uint8_t(height >> 4); }

std::vector<uint16_t> buildTileMap(const HeightField &terrain, TileSet &tiles, uint64_t seed)
{
    // A tile covers 2 x 2 cells, so 64 x 64 cells need 32 x 32 tiles.
    const int tw = terrain.width() / 2, th = terrain.height() / 2;
    std::vector<uint16_t> map;
    map.reserve(size_t(tw) * size_t(th));
    // A map maker paints a handful of variants of each ground; bigger maps use more of them.
    const int variants = std::clamp(tw / 24, 3, 8);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            TileKey key;
            // Top left, top right, bottom left, bottom right: the order in which the tile set
            // blends the corners.
            key.corners = {band(terrain.at(2 * tx, 2 * ty)), band(terrain.at(2 * tx + 1, 2 * ty)),
                           band(terrain.at(2 * tx, 2 * ty + 1)), band(terrain.at(2 * tx + 1, 2 * ty + 1))};
            // Hashing seed and position together makes the variant independent of the order in
            // which tiles are visited.
            key.variant = uint8_t(mix64(seed ^ (uint64_t(ty) << 32 | uint64_t(tx))) % uint64_t(variants));
            map.push_back(tiles.tileFor(key));
        }
    }
    return map;
}

void writeHeader(ByteWriter &out, const HeightField &terrain, uint32_t tileCount, uint32_t featureCount)
{
    out.u32(mapMarker);
    out.u32(uint32_t(terrain.width()));
    out.u32(uint32_t(terrain.height()));
    for (int i = 0; i < 3; ++i) // tile map, attributes, tile graphics: patched once known
        out.u32(0);
    out.u32(tileCount);
    out.u32(featureCount);
    out.u32(0); // feature name table, patched
    out.u32(HeightField::seaLevel);
    out.u32(0); // preview, patched
    // The eleven fields above take 44 bytes; zeros fill the rest.
    while (out.size() < headerSize)
        out.u32(0);
}

void writePreview(ByteWriter &out, const HeightField &terrain)
{
    // Rounds up so that the longer side fits the preview: 1024 cells give scale 5 and 204 pixels,
    // while 64 cells stay at scale 1.
    const int scale = std::max((std::max(terrain.width(), terrain.height()) + previewMax - 1) / previewMax, 1);
    const int pw = terrain.width() / scale, ph = terrain.height() / scale;
    out.u32(uint32_t(pw));
    out.u32(uint32_t(ph));
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            out.u8(previewColour(terrain.at(x * scale, y * scale)));
}

} // namespace

std::vector<uint8_t> writeTnt(const HeightField &terrain, const FeatureLayout &features, uint64_t tileSeed)
{
    TileSet tiles(tileSeed);
    const auto tileMap = buildTileMap(terrain, tiles, tileSeed);
    ByteWriter out;
    writeHeader(out, terrain, uint32_t(tiles.graphics().size()), uint32_t(features.names.size()));

    // Byte 12 follows the marker, width and height, three fields of four bytes.
    out.patch32(12, uint32_t(out.size()));
    for (uint16_t t : tileMap)
        out.u16(t);

    out.patch32(16, uint32_t(out.size()));
    for (int y = 0; y < terrain.height(); ++y) {
        for (int x = 0; x < terrain.width(); ++x) {
            out.u8(terrain.at(x, y));
            // The feature cells must be stored row by row, one for each terrain cell.
            out.u16(features.cells[size_t(y) * size_t(terrain.width()) + size_t(x)]);
            out.u8(0);
        }
    }

    out.patch32(20, uint32_t(out.size()));
    for (const auto &tile : tiles.graphics())
        out.bytes(tile.data(), tileBytes);

    out.patch32(32, uint32_t(out.size()));
    for (size_t i = 0; i < features.names.size(); ++i) {
        out.u32(uint32_t(i));
        uint8_t name[featureNameBytes] = {};
        // Copies at most 127 bytes into the zeroed buffer, so a long name is cut but still ends in
        // a zero.
        std::copy_n(features.names[i].begin(), std::min(features.names[i].size(), featureNameBytes - 1), name);
        out.bytes(name, featureNameBytes);
    }
    static_assert(featureEntryBytes == 4 + featureNameBytes);

    out.patch32(40, uint32_t(out.size()));
    writePreview(out, terrain);
    return out.take();
}

} // namespace tagen
