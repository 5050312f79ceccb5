// The front-end's one decoded picture, laid out as a device-independent bitmap with its rows top first.
#ifndef VP_PICTURES_PICTURERECORD_H
#define VP_PICTURES_PICTURERECORD_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct PictureRecord {
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t BitsPerPixel = 0;              // 8 (palette index per pixel) or 24 (blue, green, red)
    std::vector<uint32_t> Palette;         // 256 entries 0x00RRGGBB (bytes blue, green, red, 0) or empty
    std::vector<uint8_t> Data;             // BytesPerLine(Width, BitsPerPixel) x Height, rows top first
};

// Row length of a record: width bytes for 8 bits, 3 x width for 24, 0 for any other depth, rounded up
// to a multiple of 4.
int32_t BytesPerLine(int32_t width, int bitsPerPixel);

// Largest Data any decoder allocates: far above the biggest survey picture (one pixel per map cell), low
// enough that a forged header of a few bytes cannot demand gigabytes.
constexpr std::size_t kMaxPictureBytes = std::size_t{128} << 20;

// Prepares an empty (black) record of the given size; false, leaving the record alone, when the size is
// negative or the data would exceed kMaxPictureBytes.
bool ResizePicture(PictureRecord &record, int32_t width, int32_t height, int bitsPerPixel);

// A grey ramp: entry i is (i, i, i).
std::vector<uint32_t> GreyPalette();

inline uint32_t PaletteEntry(uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

#endif
