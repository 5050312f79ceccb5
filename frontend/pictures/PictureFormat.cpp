/*
 * Matches a file against one signature test after another and returns at the first hit, so the
 * order of the tests is part of the result. The name is looked at only when no test on the
 * contents has answered, since a raw VGA picture carries no signature of its own.
 */
#include "frontend/pictures/PictureFormat.h"

#include "frontend/pictures/LbmDecoder.h"
#include "frontend/pictures/PcxDecoder.h"
#include "frontend/pictures/PsdDecoder.h"
#include "frontend/pictures/TgaDecoder.h"
#include "frontend/pictures/VgaDecoder.h"

#include <cctype>
#include <cstring>

namespace {

bool bytesAre(std::span<const uint8_t> file, std::size_t at, const char *text) {
    // strlen ends at a zero byte, so a signature passed here must not contain one.
    const std::size_t length = std::strlen(text);
    return file.size() >= at + length && std::memcmp(file.data() + at, text, length) == 0;
}

bool isGif(std::span<const uint8_t> file) {
    if (file.size() < 3)
        return false;
    return std::toupper(file[0]) == 'G' && std::toupper(file[1]) == 'I' && std::toupper(file[2]) == 'F';
}

bool isPng(std::span<const uint8_t> file) {
    return bytesAre(file, 0, "\x89PNG\r\n\x1a\n");
}

}  // namespace

PictureFormat RecognisePicture(std::span<const uint8_t> file, std::string_view fileName) {
    if (bytesAre(file, 0, "BM"))
        return PictureFormat::BMP;
    // The start marker, the APP0 marker and the segment length take two bytes each, which puts the
    // text at offset 6.
    if (bytesAre(file, 6, "JFIF"))
        return PictureFormat::JPEG;
    if (isGif(file))
        return PictureFormat::GIF;
    if (isPng(file))
        return PictureFormat::PNG;
    if (IsPSD(file))
        return PictureFormat::PSD;
    if (IsTGA(file))
        return PictureFormat::TGA;
    if (bytesAre(file, 0, "II") || bytesAre(file, 0, "MM"))
        return PictureFormat::TIFF;
    if (IsPCX(file))
        return PictureFormat::PCX;
    if (IsLBM(file))
        return PictureFormat::LBM;
    if (IsVGAName(fileName))
        return PictureFormat::VGA;
    return PictureFormat::Unknown;
}
