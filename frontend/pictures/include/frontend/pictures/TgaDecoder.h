// Truevision TGA pictures of image type 2 (uncompressed true-colour) and 10 (run-length encoded
// true-colour) with 16, 24 or 32 bits per pixel: the format of the console program's survey pictures.
#ifndef VP_PICTURES_MODFILETGA_H
#define VP_PICTURES_MODFILETGA_H

#include "frontend/pictures/PictureRecord.h"

#include <cstdint>
#include <span>

// The 18-byte file header in file order. Width and height are signed 16-bit, as the front-end takes them.
struct TgaHeader {
    uint8_t IdLength = 0;
    uint8_t ColourMapType = 0;
    uint8_t ImageType = 0;
    uint16_t FirstColourMapEntry = 0;
    uint16_t ColourMapLength = 0;
    uint8_t ColourMapEntrySize = 0;
    int16_t XOrigin = 0;
    int16_t YOrigin = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    uint8_t PixelDepth = 0;
    uint8_t Descriptor = 0;
};

// Bytes missing at the end of a short file read as 0, as a short read of the header record did.
TgaHeader ReadTgaHeader(std::span<const uint8_t> file);

// True when the image type is 2 or 10.
bool IsTGA(std::span<const uint8_t> file);

// Decodes into a 24-bit record. Pixels the file does not hold stay black; an unsupported pixel depth
// gives an all-black picture of the header's size. False, with the record untouched, when the type is not
// 2 or 10 or the size is negative or too large to hold.
bool DecodeTGA(std::span<const uint8_t> file, PictureRecord &record);

#endif
