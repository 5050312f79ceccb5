#include "imaging/TgaHeader.h"

#include <algorithm>
#include <array>

#include "base/ByteReader.h"

namespace prospectra {

TgaHeader readTgaHeader(std::span<const uint8_t> bytes) {
    // Padded first, so that a field cut by the end of the file keeps the bytes it has.
    std::array<uint8_t, TgaHeader::kSize> padded{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());
    ByteReader in(padded);
    TgaHeader h;
    // Every read fits the padded record.
    in.u8(h.idLength);
    in.u8(h.colourMapType);
    in.u8(h.imageType);
    in.u16le(h.firstColourMapEntry);
    in.u16le(h.colourMapLength);
    in.u8(h.colourMapEntrySize);
    in.u16le(h.xOrigin);
    in.u16le(h.yOrigin);
    in.u16le(h.width);
    in.u16le(h.height);
    in.u8(h.pixelDepth);
    in.u8(h.descriptor);
    return h;
}

} // namespace prospectra
