#pragma once
// The 18-byte header of a Truevision TGA picture, read once for every reader of TGA files. What a reader
// then accepts (image types, pixel depths, row order) is its own business: the console program reads back
// only its own uncompressed 24-bit pictures, the front-end shows whatever the usual tools write.
#include <cstddef>
#include <cstdint>
#include <span>

namespace prospectra {

// The fields in file order, each as stored (little-endian, unsigned).
struct TgaHeader {
    static constexpr std::size_t kSize = 18;
    // Where a writer puts the fields it fills in.
    static constexpr std::size_t kImageTypeAt = 2;
    static constexpr std::size_t kWidthAt = 12;
    static constexpr std::size_t kHeightAt = 14;
    static constexpr std::size_t kPixelDepthAt = 16;

    static constexpr uint8_t kTrueColour = 2;
    static constexpr uint8_t kTrueColourRunLength = 10;
    static constexpr uint8_t kDescriptorTopDown = 0x20;

    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t firstColourMapEntry = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    uint8_t descriptor = 0;
};

// The header at the start of bytes. Bytes missing at the end of a short file read as 0, as a short read
// into a zeroed header record gives; whether a short file is an error is the caller's call.
TgaHeader readTgaHeader(std::span<const uint8_t> bytes);

} // namespace prospectra
