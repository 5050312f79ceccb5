/*
 * Builds a whole map file in memory from a TNTContents. writeTNT first writes a header with zeros
 * for the section positions, then appends the sections, filling in each position as its section
 * begins. Tables shorter than the map's size are padded with default values. Numbers are stored
 * low byte first.
 */
#include "maps/TNTWriter.h"

#include <algorithm>

namespace prospectra {

namespace {

constexpr uint32_t kMapMarker = 0x2000;
// The reader takes the first 48 bytes as the header; the game pads it to 64. The sea level and the
// preview's position follow the fields the reader uses.
constexpr size_t kWrittenHeaderSize = 64;
constexpr size_t kPreviewField = 40;
static_assert(TNTFile::kHeaderSize <= kWrittenHeaderSize && kPreviewField + 4 <= kWrittenHeaderSize);
static_assert(TNTFile::kFeatureEntrySize == 4 + TNTFile::kNameFieldSize);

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
    // Fills the header field at `at` with where the next byte goes.
    void markHere(size_t at)
    {
        const auto here = uint32_t(m_bytes.size());
        for (size_t i = 0; i < 4; ++i)
            m_bytes[at + i] = uint8_t(here >> (8 * i));
    }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Lets a table be shorter than the map: entries past its end read as the missing value.
template <typename T> T valueAt(const std::vector<T> &values, size_t i, T missing)
{
    return i < values.size() ? values[i] : missing;
}

void writeHeader(ByteWriter &out, const TNTContents &map)
{
    out.u32(kMapMarker);
    out.u32(uint32_t(map.width));
    out.u32(uint32_t(map.height));
    for (int i = 0; i < 3; ++i) // tile map, attributes, tile graphics: marked once reached
        out.u32(0);
    out.u32(uint32_t(map.tileGraphics.size()));
    out.u32(uint32_t(map.featureNames.size()));
    out.u32(0); // feature name table, marked
    out.u32(map.seaLevel);
    out.u32(0); // preview, marked
    // Zeros from byte 44 to 63 bring the header to its full 64 bytes.
    for (size_t at = kPreviewField + 4; at < kWrittenHeaderSize; at += 4)
        out.u32(0);
}

} // namespace

void TNTContents::place(int32_t x, int32_t y, uint16_t feature)
{
    // Sizes the table on first use; later calls keep the features already placed. x and y must lie
    // on the map.
    cellFeatures.resize(size_t(width) * size_t(height), kNoFeature);
    cellFeatures[size_t(y) * size_t(width) + size_t(x)] = feature;
}

TNTContents::TileGraphic uniformTile(uint8_t index)
{
    TNTContents::TileGraphic tile;
    tile.fill(index);
    return tile;
}

std::vector<uint8_t> writeTNT(const TNTContents &map)
{
    ByteWriter out;
    writeHeader(out, map);

    // Header offsets follow writeHeader's order: marker, width and height fill bytes 0 to 11, so
    // 12, 16 and 20 hold the three positions. Each mark must come directly before its section's
    // first byte.
    out.markHere(12);
    const size_t tiles = size_t(map.width / 2) * size_t(map.height / 2);
    for (size_t t = 0; t < tiles; ++t)
        out.u16(valueAt<uint16_t>(map.tileMap, t, 0));

    out.markHere(16);
    const size_t cells = size_t(map.width) * size_t(map.height);
    // Four bytes per cell, matching what TNTFile reads back: height, feature number in two bytes,
    // and one unused by it.
    for (size_t cell = 0; cell < cells; ++cell) {
        out.u8(valueAt<uint8_t>(map.heights, cell, 0));
        out.u16(valueAt(map.cellFeatures, cell, TNTContents::kNoFeature));
        out.u8(0);
    }

    out.markHere(20);
    for (const TNTContents::TileGraphic &tile : map.tileGraphics)
        out.bytes(tile.data(), tile.size());

    out.markHere(32);
    for (size_t i = 0; i < map.featureNames.size(); ++i) {
        out.u32(uint32_t(i));
        uint8_t name[TNTFile::kNameFieldSize] = {};
        const std::string &text = map.featureNames[i];
        // Copies at most one byte less than the field, so that a long name is cut and the last
        // byte stays zero as its end.
        std::copy_n(text.begin(), std::min(text.size(), TNTFile::kNameFieldSize - 1), name);
        out.bytes(name, sizeof name);
    }

    out.markHere(kPreviewField);
    // The preview carries its own width and height ahead of its pixels.
    out.u32(uint32_t(map.previewWidth));
    out.u32(uint32_t(map.previewHeight));
    const size_t pixels = size_t(map.previewWidth) * size_t(map.previewHeight);
    for (size_t p = 0; p < pixels; ++p)
        out.u8(valueAt<uint8_t>(map.preview, p, 0));
    return out.take();
}

} // namespace prospectra
