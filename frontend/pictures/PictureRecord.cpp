/*
 * Supplies the row length that decoders step by, and sizes and clears the buffer they fill.
 */
#include "frontend/pictures/PictureRecord.h"

int32_t BytesPerLine(int32_t width, int bitsPerPixel) {
    int64_t bytes = 0;
    if (bitsPerPixel == 8)
        bytes = width;
    else if (bitsPerPixel == 24)
        bytes = int64_t{3} * width;
    // A 24-bit row 5 pixels wide holds 15 bytes: (15 + 3) / 4 * 4 gives 16.
    return static_cast<int32_t>((bytes + 3) / 4 * 4);
}

bool ResizePicture(PictureRecord &record, int32_t width, int32_t height, int bitsPerPixel) {
    if (width < 0 || height < 0)
        return false;
    const uint64_t size = uint64_t(BytesPerLine(width, bitsPerPixel)) * uint64_t(height);
    if (size > kMaxPictureBytes)
        return false;
    record.Width = width;
    record.Height = height;
    record.BitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
    // assign, unlike resize, also clears pixels left from an earlier picture in the same record.
    record.Data.assign(size, 0);
    if (bitsPerPixel == 8)
        record.Palette.assign(256, 0);
    else
        record.Palette.clear();
    return true;
}

std::vector<uint32_t> GreyPalette() {
    std::vector<uint32_t> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = PaletteEntry(uint8_t(i), uint8_t(i), uint8_t(i));
    return palette;
}
