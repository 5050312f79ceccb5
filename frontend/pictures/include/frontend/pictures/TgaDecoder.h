// Truevision TGA pictures of image type 2 (uncompressed true-colour) and 10 (run-length encoded
// true-colour) with 16, 24 or 32 bits per pixel: the format of the console program's survey pictures.
#ifndef VP_PICTURES_MODFILETGA_H
#define VP_PICTURES_MODFILETGA_H

#include "frontend/pictures/PictureRecord.h"

#include <span>

// True when the image type is 2 or 10.
bool IsTGA(std::span<const uint8_t> file);

// Decodes into a 24-bit record. Pixels the file does not hold stay black; an unsupported pixel depth
// gives an all-black picture of the header's size. False, with the record untouched, when the type is not
// 2 or 10 or the size is negative or too large to hold.
bool DecodeTGA(std::span<const uint8_t> file, PictureRecord &record);

#endif
