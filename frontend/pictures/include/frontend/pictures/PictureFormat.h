// Which decoder a picture file goes to, decided from its first bytes (and, last, its name).
#ifndef VP_PICTURES_PICTUREFORMAT_H
#define VP_PICTURES_PICTUREFORMAT_H

#include <cstdint>
#include <span>
#include <string_view>

enum class PictureFormat { Unknown, BMP, JPEG, GIF, PNG, PSD, TGA, TIFF, PCX, LBM, VGA };

// The checks in their fixed order; the first that answers yes wins, so a file starting with "BM" is a
// BMP whatever its name says.
PictureFormat RecognisePicture(std::span<const uint8_t> file, std::string_view fileName);

#endif
