/*
 * Decodes IFF pictures of 8 bits per pixel, either bit planes (ILBM) or one byte per pixel (PBM),
 * with run-length packed rows. The chunks are first gathered into an IlbmForm whose body is a view
 * into the file's bytes; then each row is unpacked into a buffer and written as palette indices.
 * The caller's record is replaced only after the last row, so a refused file leaves it untouched.
 */
#include "frontend/pictures/LbmDecoder.h"

#include "base/ByteReader.h"
#include "frontend/pictures/RunLength.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using namespace prospectra;

using prospectra::ByteReader;

namespace {

constexpr uint8_t kPlanes = 8;
constexpr uint8_t kByteRun1 = 1;
constexpr uint8_t kMaskPlane = 1;  // masking type 1 stores one more plane per row
constexpr int kPackBitsMaxGain = 128;

struct IlbmForm {
    bool chunky = false;  // "PBM ": one byte per pixel instead of bit planes
    uint16_t width = 0, height = 0;
    uint8_t planes = 0, masking = 0, compression = 0;
    bool haveHeader = false;
    std::vector<uint32_t> palette = GreyPalette();
    std::span<const uint8_t> body;
};

bool isId(std::span<const uint8_t> bytes, const char *id) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), id, 4) == 0;
}

void readBitmapHeader(std::span<const uint8_t> chunk, IlbmForm &form) {
    ByteReader in(chunk);
    // The four bytes passed over are the picture's x and y position. A chunk too short for all the
    // fields leaves haveHeader false, which makes readChunks fail.
    form.haveHeader = in.u16be(form.width) && in.u16be(form.height) && in.skip(4) && in.u8(form.planes) &&
                      in.u8(form.masking) && in.u8(form.compression);
}

void readColourMap(std::span<const uint8_t> chunk, IlbmForm &form) {
    // Only whole triples are taken; entries beyond a short colour map keep their grey default.
    for (std::size_t i = 0; i < 256 && 3 * i + 2 < chunk.size(); ++i)
        form.palette[i] = PaletteEntry(chunk[3 * i], chunk[3 * i + 1], chunk[3 * i + 2]);
}

bool readChunks(ByteReader &in, IlbmForm &form) {
    std::span<const uint8_t> id, chunk;
    uint32_t size = 0;
    while (in.take(4, id) && in.u32be(size)) {
        // A size reaching past the end of the file is cut to what is left, so a truncated last
        // chunk is still used.
        if (!in.take(std::min<std::size_t>(size, in.remaining()), chunk))
            return false;
        if (isId(id, "BMHD"))
            readBitmapHeader(chunk, form);
        else if (isId(id, "CMAP"))
            readColourMap(chunk, form);
        else if (isId(id, "BODY"))
            form.body = chunk;
        in.skip(size & 1);  // chunks are padded to an even length
    }
    return form.haveHeader && !form.body.empty();
}

// Gathers bit p of each pixel from plane p of the row.
void mergePlanes(std::span<const uint8_t> row, std::size_t planeBytes, uint8_t *out, int width) {
    for (int x = 0; x < width; ++x) {
        uint8_t index = 0;
        // Pixel 10 is in byte 1 of each plane under mask 0x20; if only planes 0 and 2 have that
        // bit set, its index is 1 + 4 = 5. A mask plane lies behind these eight and is never read.
        for (int p = 0; p < kPlanes; ++p)
            if (row[p * planeBytes + x / 8] & (0x80 >> (x % 8)))
                index |= uint8_t(1 << p);
        out[x] = index;
    }
}

}  // namespace

bool IsLBM(std::span<const uint8_t> file) {
    return isId(file, "FORM");
}

bool DecodeLBM(std::span<const uint8_t> file, PictureRecord &record) {
    ByteReader in(file);
    IlbmForm form;
    std::span<const uint8_t> type;
    if (!IsLBM(file) || !in.skip(8) || !in.take(4, type))
        return false;
    form.chunky = isId(type, "PBM ");
    if ((!form.chunky && !isId(type, "ILBM")) || !readChunks(in, form) || form.planes != kPlanes ||
        form.compression != kByteRun1 || form.width == 0 || form.height == 0)
        return false;

    // Plane rows are padded to 16 bits, chunky rows to an even length. For a width of 321, a plane
    // takes 42 bytes and a row 336, or 378 with a mask plane; a chunky row takes 322.
    const std::size_t planeBytes = form.chunky ? (form.width + 1u) & ~1u : (form.width + 15u) / 16 * 2;
    const std::size_t rowBytes =
        form.chunky ? planeBytes : planeBytes * (kPlanes + (form.masking == kMaskPlane ? 1 : 0));
    // Refuses sizes the body could not fill even at the greatest packing gain, before memory is
    // allocated for them: 320 x 200 chunky pixels are 64000 bytes and need a body of at least 500.
    if (uint64_t{rowBytes} * form.height > uint64_t{kPackBitsMaxGain} * form.body.size())
        return false;
    PictureRecord picture;
    if (!ResizePicture(picture, form.width, form.height, 8))
        return false;
    picture.Palette = form.palette;

    ByteReader body(form.body);
    std::vector<uint8_t> row(rowBytes);
    const int32_t stride = BytesPerLine(form.width, 8);
    for (int y = 0; y < form.height; ++y) {
        // The row buffer is reused, so without clearing it a body that ends early would repeat the
        // previous row's pixels.
        std::fill(row.begin(), row.end(), 0);
        UnpackBits(body, row);
        uint8_t *out = picture.Data.data() + std::size_t(y) * stride;
        if (form.chunky)
            std::copy_n(row.begin(), form.width, out);
        else
            mergePlanes(row, planeBytes, out, form.width);
    }
    record = std::move(picture);
    return true;
}
