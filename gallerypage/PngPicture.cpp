#include "gallerypage/PngPicture.h"

#include "compression/Zlib.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The gallery's pictures are previews written by the thousand. Measured on a generated collection of 300
// maps: libdeflate's fastest level with every row Paeth-filtered takes 0.4 of the time of its level 6 with
// stb's choice of filter per row, and gives files 3 % larger, still a tenth smaller than zlib's fastest
// level through libpng.
constexpr int kPngLevel = 1;
constexpr int kPaethFilter = 4;
constexpr int kThumbnailSide = 160;

// The PNG writer's deflate and checksum, through the project's compression; its buffers are malloc's.
unsigned char *deflateForPng(unsigned char *data, int length, int *streamLength, int /*quality*/) {
    prospectra::ZlibDeflater deflater(kPngLevel);
    if (!deflater || length < 0)
        return nullptr;
    const size_t bound = deflater.bound(size_t(length));
    auto *stream = static_cast<unsigned char *>(std::malloc(bound));
    if (!stream)
        return nullptr;
    const size_t written = deflater.deflate({data, size_t(length)}, {stream, bound});
    if (written == 0 || written > size_t(INT_MAX)) {
        std::free(stream);
        return nullptr;
    }
    *streamLength = int(written);
    return stream;
}

unsigned int crcForPng(unsigned char *bytes, int length) {
    return prospectra::crc32(0, {bytes, size_t(std::max(length, 0))});
}

} // namespace

#define STBIW_ZLIB_COMPRESS deflateForPng
#define STBIW_CRC32 crcForPng
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace {

// Set once before any thread writes a picture: the writer reads it for every picture.
[[maybe_unused]] const int kFilterChosen = stbi_write_force_png_filter = kPaethFilter;

} // namespace

namespace prospectra {

namespace {

bool hasPixels(const RgbPicture &picture) {
    return picture.pixels && picture.size.width > 0 && picture.size.height > 0 &&
           picture.stride >= 3 * size_t(picture.size.width) && picture.stride <= size_t(INT_MAX);
}

} // namespace

std::optional<std::vector<uint8_t>> EncodePng(const RgbPicture &picture) {
    // The writer counts its filtered rows, a byte more than the pixels each, in int.
    if (!hasPixels(picture) || (3 * uint64_t(picture.size.width) + 1) * uint64_t(picture.size.height) > INT_MAX)
        return std::nullopt;
    int length = 0;
    unsigned char *png = stbi_write_png_to_mem(picture.pixels, int(picture.stride), picture.size.width,
                                               picture.size.height, 3, &length);
    if (!png)
        return std::nullopt;
    std::vector<uint8_t> bytes(png, png + length);
    STBIW_FREE(png);
    return bytes;
}

PictureSize ThumbnailSize(PictureSize picture) {
    const int64_t width = picture.width, height = picture.height;
    if (width <= kThumbnailSide && height <= kThumbnailSide)
        return picture;
    // Without a side to keep in proportion, the whole square.
    if (width == 0 || height == 0)
        return {kThumbnailSide, kThumbnailSide};
    // The side that fits whole is 160, the other in proportion, rounded down.
    const int64_t scaledWidth = kThumbnailSide * width / height;
    if (scaledWidth <= kThumbnailSide)
        return {int32_t(scaledWidth), kThumbnailSide};
    return {kThumbnailSide, int32_t(kThumbnailSide * height / width)};
}

RgbPixels Thumbnail(const RgbPicture &picture) {
    if (!hasPixels(picture))
        return {};
    const PictureSize stated = ThumbnailSize(picture.size);
    RgbPixels thumbnail;
    thumbnail.size = {std::max(stated.width, 1), std::max(stated.height, 1)};
    thumbnail.pixels.resize(3 * size_t(thumbnail.size.width) * size_t(thumbnail.size.height));
    if (thumbnail.size == picture.size) {
        for (int32_t y = 0; y < picture.size.height; ++y)
            std::memcpy(thumbnail.pixels.data() + 3 * size_t(picture.size.width) * size_t(y),
                        picture.pixels + picture.stride * size_t(y), 3 * size_t(picture.size.width));
        return thumbnail;
    }
    // stb's filter for shrinking weighs every pixel of the picture; the pixels are sRGB, mixed in linear light
    // so that a bright marker on dark land keeps its weight.
    if (!stbir_resize_uint8_generic(picture.pixels, picture.size.width, picture.size.height, int(picture.stride),
                                    thumbnail.pixels.data(), thumbnail.size.width, thumbnail.size.height,
                                    3 * thumbnail.size.width, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                    STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr))
        return {};
    return thumbnail;
}

} // namespace prospectra
