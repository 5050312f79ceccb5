#include "frontend/pictures/TgaDecoder.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace prospectra;

using prospectra::ByteReader;

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeTrueColourRle = 10;
constexpr uint8_t kDescriptorTopDown = 0x20;

using Bgr = std::array<uint8_t, 3>;

// Places pixels in stored order into the record: stored rows run bottom-up unless the descriptor says
// top-down. Bit 4 (right to left) is ignored, as the front-end always did.
class PixelSink {
public:
    PixelSink(PictureRecord &record, bool topDown)
        : m_record(record), m_topDown(topDown),
          m_total(int64_t{record.Width} * record.Height),
          m_stride(BytesPerLine(record.Width, 24)) {}

    bool full() const { return m_index >= m_total; }

    void put(const Bgr &pixel) {
        const int64_t row = m_index / m_record.Width;
        const int64_t column = m_index % m_record.Width;
        const int64_t target = m_topDown ? row : m_record.Height - 1 - row;
        uint8_t *out = m_record.Data.data() + target * m_stride + column * 3;
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
        ++m_index;
    }

private:
    PictureRecord &m_record;
    bool m_topDown;
    int64_t m_total;
    int64_t m_index = 0;
    int64_t m_stride;
};

bool readPixel(ByteReader &in, int depth, Bgr &pixel) {
    std::span<const uint8_t> bytes;
    if (!in.take(std::size_t(depth / 8), bytes))
        return false;
    if (depth == 16) {
        // Five bits per channel, moved to the top of each byte.
        const unsigned v = bytes[0] + 256u * bytes[1];
        pixel = {uint8_t((v & 31) * 8), uint8_t((v & 0x3E0) / 4), uint8_t((v & 0x7C00) / 128)};
    } else {
        pixel = {bytes[0], bytes[1], bytes[2]};  // a 32-bit pixel's fourth byte is dropped
    }
    return true;
}

void decodeUncompressed(ByteReader &in, int depth, PixelSink &sink) {
    Bgr pixel{};
    while (!sink.full() && readPixel(in, depth, pixel))
        sink.put(pixel);
}

void decodeRunLength(ByteReader &in, int depth, PixelSink &sink) {
    uint8_t head = 0;
    Bgr pixel{};
    while (!sink.full() && in.u8(head)) {
        const int count = (head & 127) + 1;
        if (head & 128) {
            if (!readPixel(in, depth, pixel))
                return;
            for (int i = 0; i < count && !sink.full(); ++i)
                sink.put(pixel);
        } else {
            for (int i = 0; i < count && !sink.full(); ++i) {
                if (!readPixel(in, depth, pixel))
                    return;
                sink.put(pixel);
            }
        }
    }
}

}  // namespace

TgaHeader ReadTgaHeader(std::span<const uint8_t> file) {
    std::array<uint8_t, kHeaderSize> raw{};
    for (std::size_t i = 0; i < raw.size() && i < file.size(); ++i)
        raw[i] = file[i];
    auto u16 = [&raw](std::size_t at) { return uint16_t(raw[at] | raw[at + 1] << 8); };
    TgaHeader h;
    h.IdLength = raw[0];
    h.ColourMapType = raw[1];
    h.ImageType = raw[2];
    h.FirstColourMapEntry = u16(3);
    h.ColourMapLength = u16(5);
    h.ColourMapEntrySize = raw[7];
    h.XOrigin = int16_t(u16(8));
    h.YOrigin = int16_t(u16(10));
    h.Width = int16_t(u16(12));
    h.Height = int16_t(u16(14));
    h.PixelDepth = raw[16];
    h.Descriptor = raw[17];
    return h;
}

bool IsTGA(std::span<const uint8_t> file) {
    const uint8_t type = ReadTgaHeader(file).ImageType;
    return type == kTypeTrueColour || type == kTypeTrueColourRle;
}

bool DecodeTGA(std::span<const uint8_t> file, PictureRecord &record) {
    const TgaHeader header = ReadTgaHeader(file);
    if (header.ImageType != kTypeTrueColour && header.ImageType != kTypeTrueColourRle)
        return false;
    PictureRecord picture;
    if (!ResizePicture(picture, header.Width, header.Height, 24))
        return false;

    // The identification field is not skipped: pixel data follows the header or the colour map.
    ByteReader in(file);
    in.seek(std::min(kHeaderSize, file.size()));
    if (header.ColourMapType != 0 &&
        !in.skip(uint64_t{header.ColourMapLength} * header.ColourMapEntrySize / 8))
        in.seek(file.size());

    const int depth = header.PixelDepth;
    if (depth == 16 || depth == 24 || depth == 32) {
        PixelSink sink(picture, (header.Descriptor & kDescriptorTopDown) != 0);
        if (header.ImageType == kTypeTrueColour)
            decodeUncompressed(in, depth, sink);
        else
            decodeRunLength(in, depth, sink);
    }
    record = std::move(picture);
    return true;
}
