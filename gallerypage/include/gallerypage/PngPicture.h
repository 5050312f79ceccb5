#pragma once
// The gallery's pictures as PNG files: the surveyed picture itself, pixel for pixel, and a thumbnail of it.
// Written without a toolkit, so that the batch needs none on any platform.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace prospectra {

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PictureSize &) const = default;
};

// 8-bit red, green and blue pixels, rows top first, each row stride bytes after the one before it.
struct RgbPicture {
    PictureSize size;
    const uint8_t *pixels = nullptr;
    size_t stride = 0; // at least 3 * width
};

// The picture's PNG file: 8-bit RGB, no interlacing, the pixels exactly as given. None for a picture without
// pixels or larger than the format takes.
std::optional<std::vector<uint8_t>> EncodePng(const RgbPicture &picture);

// A thumbnail's size: a picture larger than 160 pixels on a side shrinks to fit 160 x 160, keeping its
// proportions (each side rounded down); a smaller one stays as it is. A very long, thin picture gives a side
// of 0 here, as the page states it; the thumbnail itself has at least one pixel on each side.
PictureSize ThumbnailSize(PictureSize picture);

// Pixels of a picture of one's own, rows of 3 * width bytes.
struct RgbPixels {
    PictureSize size;
    std::vector<uint8_t> pixels;
    RgbPicture view() const { return {size, pixels.data(), 3 * size_t(size.width)}; }
};

// The picture's thumbnail: the picture itself when it is small enough, else shrunk smoothly (every pixel
// of the picture weighs in, its colours mixed as light mixes). Empty for a picture without pixels.
RgbPixels Thumbnail(const RgbPicture &picture);

} // namespace prospectra
