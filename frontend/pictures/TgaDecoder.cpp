#include "frontend/pictures/TgaDecoder.h"

#include "base/ByteReader.h"
#include "imaging/TgaHeader.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace prospectra;

using prospectra::ByteReader;

namespace {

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

bool IsTGA(std::span<const uint8_t> file) {
    const uint8_t type = readTgaHeader(file).imageType;
    return type == TgaHeader::kTrueColour || type == TgaHeader::kTrueColourRunLength;
}

bool DecodeTGA(std::span<const uint8_t> file, PictureRecord &record) {
    const TgaHeader header = readTgaHeader(file);
    if (header.imageType != TgaHeader::kTrueColour && header.imageType != TgaHeader::kTrueColourRunLength)
        return false;
    // Width and height are taken as signed, as the front-end always took them: a side from 32768 up is
    // refused as negative.
    PictureRecord picture;
    if (!ResizePicture(picture, int16_t(header.width), int16_t(header.height), 24))
        return false;

    // The identification field is not skipped: pixel data follows the header or the colour map.
    ByteReader in(file);
    in.seek(std::min(TgaHeader::kSize, file.size()));
    if (header.colourMapType != 0 &&
        !in.skip(uint64_t{header.colourMapLength} * header.colourMapEntrySize / 8))
        in.seek(file.size());

    const int depth = header.pixelDepth;
    if (depth == 16 || depth == 24 || depth == 32) {
        PixelSink sink(picture, (header.descriptor & TgaHeader::kDescriptorTopDown) != 0);
        if (header.imageType == TgaHeader::kTrueColour)
            decodeUncompressed(in, depth, sink);
        else
            decodeRunLength(in, depth, sink);
    }
    record = std::move(picture);
    return true;
}
