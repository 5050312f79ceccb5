// Deluxe Paint pictures in an IFF "FORM": interleaved bit planes ("ILBM") or chunky pixels ("PBM "),
// 8 bit planes with ByteRun1 compression only, palette from the CMAP chunk.
#ifndef VP_PICTURES_MODFILELBM_H
#define VP_PICTURES_MODFILELBM_H

#include "frontend/pictures/PictureRecord.h"

#include <cstdint>
#include <span>

bool IsLBM(std::span<const uint8_t> file);

// Decodes into an 8-bit record; false, with the record untouched, for any other form or a broken file.
bool DecodeLBM(std::span<const uint8_t> file, PictureRecord &record);

#endif
