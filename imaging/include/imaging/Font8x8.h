#pragma once
// The 8 x 8 bitmap font of the picture labels: one glyph for each character code 32 to 126.
#include <cstdint>

namespace prospectra {

// The 8 rows of the glyph of code, top first, the most significant bit for column 0 (a set bit is lit);
// nullptr for codes outside 32..126. The lower-case letters share the glyphs of the capitals.
const uint8_t *fontGlyph(int32_t code);

} // namespace prospectra
