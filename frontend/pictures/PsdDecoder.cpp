/*
 * Turns a PSD file into a 24-bit record in one forward pass over a single reader. The header comes
 * first, then the colour table, two sections that are skipped, and the image data; each step must
 * leave the reader exactly at the start of the next. The image data holds one whole plane per
 * channel, which is unpacked into a buffer and then interleaved into blue, green, red pixels. Grey
 * and indexed pictures have one plane and get their colours through a palette.
 */
#include "frontend/pictures/PsdDecoder.h"

#include "base/ByteReader.h"
#include "frontend/pictures/RunLength.h"

#include <array>
#include <utility>
#include <vector>

using namespace prospectra;

using prospectra::ByteReader;

namespace {

constexpr uint16_t kModeGrey = 1;
constexpr uint16_t kModeIndexed = 2;
constexpr uint16_t kModeRgb = 3;
constexpr uint32_t kMaxSide = 30000;  // the format's own limits for version 1
constexpr uint16_t kMaxChannels = 56;
constexpr int kPackBitsMaxGain = 128;  // one control byte and one value byte give at most 128 bytes

struct PsdHeader {
    uint16_t channels = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
};

bool readHeader(ByteReader &in, PsdHeader &h) {
    uint16_t version = 0;
    // The skips pass the 4-byte signature, which IsPSD checks, and the 6 reserved bytes after the
    // version.
    return in.skip(4) && in.u16be(version) && version == 1 && in.skip(6) && in.u16be(h.channels) &&
           in.u32be(h.height) && in.u32be(h.width) && in.u16be(h.depth) && in.u16be(h.mode);
}

// The colour table of indexed pictures: 256 reds, then 256 greens, then 256 blues.
bool readColourModeData(ByteReader &in, uint16_t mode, std::vector<uint32_t> &palette) {
    uint32_t length = 0;
    std::span<const uint8_t> table;
    // The block is taken whatever the mode, so the reader moves past it even when its contents are
    // not used.
    if (!in.u32be(length) || !in.take(length, table))
        return false;
    if (mode != kModeIndexed)
        return true;
    if (table.size() < 768)
        return false;
    palette.resize(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = PaletteEntry(table[i], table[256 + i], table[512 + i]);
    return true;
}

bool skipSection(ByteReader &in) {
    uint32_t length = 0;
    return in.u32be(length) && in.skip(length);
}

// Reads the first `planes` channels, each width x height bytes, one after the other.
bool readPlanes(ByteReader &in, const PsdHeader &h, int planes, std::vector<uint8_t> &out) {
    uint16_t compression = 0;
    if (!in.u16be(compression) || compression > 1)
        return false;
    const uint64_t planeSize = uint64_t{h.width} * h.height;
    const uint64_t needed = planeSize * planes;
    // Tested before the buffer is allocated, so a tiny file cannot claim a huge picture. With 1000
    // bytes left, raw data can fill at most 1000 bytes and packed data at most 128000.
    if (needed > (compression == 0 ? in.remaining() : uint64_t{kPackBitsMaxGain} * in.remaining()))
        return false;
    out.assign(needed, 0);
    if (compression == 0) {
        std::span<const uint8_t> raw;
        // Cannot run short: the test above has shown that this many bytes remain.
        in.take(needed, raw);
        std::copy(raw.begin(), raw.end(), out.begin());
        return true;
    }
    // A table of packed row lengths for every row of every channel comes first.
    const uint64_t rows = uint64_t{h.channels} * h.height;
    // Each length takes two bytes; dividing the remainder avoids allocating a table the file
    // cannot hold.
    if (rows > in.remaining() / 2)
        return false;
    std::vector<uint16_t> lengths(rows);
    for (auto &length : lengths)
        if (!in.u16be(length))
            return false;
    // The table covers every channel, but only the rows of the wanted planes are unpacked. For RGB
    // with an alpha channel and height 100, that is 300 of 400 rows.
    for (uint64_t row = 0; row < uint64_t(planes) * h.height; ++row) {
        std::span<const uint8_t> packed;
        if (!in.take(lengths[row], packed))
            return false;
        // A reader of its own keeps a row within its packed bytes. If they run out early, the rest
        // of the row stays zero and the next row still starts at the right place.
        ByteReader rowIn(packed);
        UnpackBits(rowIn, std::span<uint8_t>(out).subspan(row * h.width, h.width));
    }
    return true;
}

}  // namespace

bool IsPSD(std::span<const uint8_t> file) {
    return file.size() >= 4 && file[0] == '8' && file[1] == 'B' && file[2] == 'P' && file[3] == 'S';
}

bool DecodePSD(std::span<const uint8_t> file, PictureRecord &record) {
    ByteReader in(file);
    PsdHeader h;
    if (!IsPSD(file) || !readHeader(in, h) || h.depth != 8)
        return false;
    const int planes = h.mode == kModeRgb ? 3 : 1;
    if ((h.mode != kModeRgb && h.mode != kModeGrey && h.mode != kModeIndexed) || h.channels < planes || h.channels > kMaxChannels ||
        h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide)
        return false;
    // Grey pictures use this ramp as it is; for indexed ones readColourModeData overwrites it.
    std::vector<uint32_t> palette = GreyPalette();
    std::vector<uint8_t> planeData;
    if (!readColourModeData(in, h.mode, palette) || !skipSection(in) || !skipSection(in) ||
        !readPlanes(in, h, planes, planeData))
        return false;

    // Built apart and moved into the caller's record at the end, so no failure can leave that half
    // written.
    PictureRecord picture;
    if (!ResizePicture(picture, int32_t(h.width), int32_t(h.height), 24))
        return false;
    const std::size_t planeSize = std::size_t{h.width} * h.height;
    const int32_t stride = BytesPerLine(picture.Width, 24);
    for (std::size_t i = 0; i < planeSize; ++i) {
        // The planes have no row padding but the record does, so row and column are worked out
        // from i. At width 5, pixel 7 is row 1, column 2: byte 16 + 6 = 22.
        uint8_t *out = picture.Data.data() + (i / h.width) * stride + (i % h.width) * 3;
        if (planes == 3) {
            out[0] = planeData[2 * planeSize + i];
            out[1] = planeData[planeSize + i];
            out[2] = planeData[i];
        } else {
            // Entries are 0x00RRGGBB, so the lowest byte is blue, the first byte of a record
            // pixel.
            const uint32_t colour = palette[planeData[i]];
            out[0] = uint8_t(colour);
            out[1] = uint8_t(colour >> 8);
            out[2] = uint8_t(colour >> 16);
        }
    }
    record = std::move(picture);
    return true;
}
