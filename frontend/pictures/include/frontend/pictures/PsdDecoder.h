// Photoshop pictures: version 1, 8 bits per channel, RGB, greyscale or indexed colour, raw or PackBits
// image data. Layers are not looked at; the flattened image data is.
#ifndef VP_PICTURES_MODFILEPSD_H
#define VP_PICTURES_MODFILEPSD_H

#include "frontend/pictures/PictureRecord.h"

#include <cstdint>
#include <span>

bool IsPSD(std::span<const uint8_t> file);

// Decodes into a 24-bit record; false, with the record untouched, for any other form or a broken file.
bool DecodePSD(std::span<const uint8_t> file, PictureRecord &record);

#endif
