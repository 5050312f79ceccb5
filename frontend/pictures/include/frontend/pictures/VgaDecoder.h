// Raw 8-bit pictures named .VGA or .VGR, recognised by their size:
//   64000 bytes: a 320 x 200 screen without palette;   64768 bytes: the same followed by a palette;
//   4 + w x h bytes: width and height (16-bit each) then the pixels; 4 + w x h + 768: and a palette.
// A palette is 256 red, green, blue triples, taken as 6-bit VGA values when none exceeds 63.
#ifndef VP_PICTURES_MODFILEVGA_H
#define VP_PICTURES_MODFILEVGA_H

#include "frontend/pictures/PictureRecord.h"

#include <cstdint>
#include <span>
#include <string_view>

// The extension (after the last dot, trimmed, in capitals) is VGA or VGR.
bool IsVGAName(std::string_view fileName);

// Decodes into an 8-bit record; hasPalette tells whether the file held one (otherwise the record has a
// grey ramp). False, with the record untouched, when the size fits none of the forms.
bool DecodeVGA(std::span<const uint8_t> file, PictureRecord &record, bool &hasPalette);

// Reads a palette file: 768 bytes of RGB triples (6- or 8-bit), 1024 bytes of RGB and a spare byte (the
// game's own palette files), or JASC-PAL text. False, with palette untouched, for anything else.
bool ReadPaletteFile(std::span<const uint8_t> file, std::vector<uint32_t> &palette);

#endif
