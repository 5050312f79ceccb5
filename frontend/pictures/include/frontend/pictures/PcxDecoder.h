// ZSoft PCX pictures with 8 bits per colour plane: one plane with a 256-colour palette (8-bit record) or
// three or four planes (24-bit record; a fourth plane is dropped). Run-length encoded or raw.
#ifndef VP_PICTURES_MODFILEPCX_H
#define VP_PICTURES_MODFILEPCX_H

#include "frontend/pictures/PictureRecord.h"

#include <cstdint>
#include <span>

bool IsPCX(std::span<const uint8_t> file);

// False, with the record untouched, for any other form or a broken file.
bool DecodePCX(std::span<const uint8_t> file, PictureRecord &record);

#endif
