#include "frontend/pictures/PcxDecoder.h"

#include "base/ByteReader.h"

#include <utility>
#include <vector>

using namespace prospectra;

using prospectra::ByteReader;

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteBlock = 769;  // marker byte 12 and 256 RGB triples at the end of the file
constexpr uint8_t kPaletteMarker = 12;
constexpr int kRunMax = 63;  // a run byte carries a count of at most 63

struct PcxHeader {
    uint8_t encoding = 0;
    uint8_t bitsPerPixel = 0;
    uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint8_t planes = 0;
    uint16_t bytesPerPlaneLine = 0;
};

bool readHeader(ByteReader &in, PcxHeader &h) {
    return in.skip(2) && in.u8(h.encoding) && in.u8(h.bitsPerPixel) && in.u16le(h.xMin) &&
           in.u16le(h.yMin) && in.u16le(h.xMax) && in.u16le(h.yMax) && in.seek(65) && in.u8(h.planes) &&
           in.u16le(h.bytesPerPlaneLine) && in.seek(kHeaderSize);
}

// The scan lines as one stream: a byte with both top bits set repeats the next byte (its low 6 bits
// times); runs may cross line ends, as some writers let them. Bytes the file lacks stay 0.
void readScanLines(ByteReader &in, bool encoded, std::vector<uint8_t> &out) {
    std::size_t written = 0;
    uint8_t byte = 0;
    while (written < out.size() && in.u8(byte)) {
        std::size_t count = 1;
        if (encoded && (byte & 0xC0) == 0xC0) {
            count = byte & 0x3F;
            if (!in.u8(byte))
                return;
        }
        for (; count > 0 && written < out.size(); --count)
            out[written++] = byte;
    }
}

std::vector<uint32_t> trailingPalette(std::span<const uint8_t> file) {
    if (file.size() < kHeaderSize + kPaletteBlock || file[file.size() - kPaletteBlock] != kPaletteMarker)
        return GreyPalette();
    const auto *rgb = file.data() + file.size() - kPaletteBlock + 1;
    std::vector<uint32_t> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = PaletteEntry(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return palette;
}

}  // namespace

bool IsPCX(std::span<const uint8_t> file) {
    return !file.empty() && file[0] == 10;
}

bool DecodePCX(std::span<const uint8_t> file, PictureRecord &record) {
    ByteReader in(file);
    PcxHeader h;
    if (!IsPCX(file) || !readHeader(in, h) || h.bitsPerPixel != 8 || h.encoding > 1 ||
        (h.planes != 1 && h.planes != 3 && h.planes != 4) || h.xMax < h.xMin || h.yMax < h.yMin)
        return false;
    const int32_t width = h.xMax - h.xMin + 1;
    const int32_t height = h.yMax - h.yMin + 1;
    if (h.bytesPerPlaneLine < width)
        return false;
    const uint64_t lineSize = uint64_t{h.planes} * h.bytesPerPlaneLine;
    const uint64_t needed = lineSize * uint64_t(height);
    if (needed > (h.encoding ? uint64_t{kRunMax} : 1) * in.remaining())
        return false;
    const int bits = h.planes == 1 ? 8 : 24;
    PictureRecord picture;
    if (!ResizePicture(picture, width, height, bits))
        return false;
    std::vector<uint8_t> lines(needed, 0);
    readScanLines(in, h.encoding == 1, lines);

    const int32_t stride = BytesPerLine(width, bits);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t *line = lines.data() + y * lineSize;
        uint8_t *out = picture.Data.data() + std::size_t(y) * stride;
        for (int32_t x = 0; x < width; ++x) {
            if (bits == 8) {
                out[x] = line[x];
            } else {  // planes red, green, blue (and one more) one after the other
                out[3 * x] = line[2 * h.bytesPerPlaneLine + x];
                out[3 * x + 1] = line[h.bytesPerPlaneLine + x];
                out[3 * x + 2] = line[x];
            }
        }
    }
    if (bits == 8)
        picture.Palette = trailingPalette(file);
    record = std::move(picture);
    return true;
}
