/*
 * Reads raw 8-bit pictures and the palettes that go with them. With no signature to rely on, the
 * exact byte count decides which layout a file has and whether a palette follows the pixels.
 * Palettes inside a picture and in a file of their own share one conversion, while text palettes
 * are parsed separately. Results are built in locals and handed over only on success.
 */
#include "frontend/pictures/VgaDecoder.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <utility>

using namespace prospectra;

using prospectra::ByteReader;

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr std::size_t kPaletteSize = 768;

// Triples or quads of red, green, blue. Triples of 6-bit VGA values are widened to 8 bits; quads are the
// game's own palettes, always 8-bit.
std::vector<uint32_t> paletteFrom(std::span<const uint8_t> bytes, std::size_t step) {
    // One value above 63 anywhere makes the whole palette 8-bit. The caller must pass at least 256
    // * step bytes.
    const bool sixBit = step == 3 && std::all_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v <= 63; });
    // Repeating the top two bits at the bottom spreads 0..63 over the full range: 63 becomes 252 |
    // 3 = 255, and 32 becomes 128 | 2 = 130.
    auto widen = [sixBit](uint8_t v) { return sixBit ? uint8_t(v << 2 | v >> 4) : v; };
    std::vector<uint32_t> palette(256);
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = PaletteEntry(widen(bytes[step * i]), widen(bytes[step * i + 1]), widen(bytes[step * i + 2]));
    return palette;
}

bool readJascPalette(std::span<const uint8_t> file, std::vector<uint32_t> &palette) {
    std::istringstream text(std::string(file.begin(), file.end()));
    std::string magic, version;
    int count = 0;
    if (!(text >> magic >> version >> count) || magic != "JASC-PAL" || count < 1 || count > 256)
        return false;
    // Starts from the grey ramp, so a file with fewer than 256 colours leaves the remaining
    // entries grey.
    std::vector<uint32_t> read = GreyPalette();
    for (int i = 0; i < count; ++i) {
        int r = 0, g = 0, b = 0;
        if (!(text >> r >> g >> b) || std::min({r, g, b}) < 0 || std::max({r, g, b}) > 255)
            return false;
        read[i] = PaletteEntry(uint8_t(r), uint8_t(g), uint8_t(b));
    }
    palette = std::move(read);
    return true;
}

}  // namespace

bool IsVGAName(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string extension(fileName.substr(dot + 1));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    extension.erase(extension.begin(), std::find_if(extension.begin(), extension.end(), notSpace));
    // base() of the reverse iterator points just past the last character that is not a space.
    extension.erase(std::find_if(extension.rbegin(), extension.rend(), notSpace).base(), extension.end());
    for (auto &c : extension)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension == "VGA" || extension == "VGR";
}

bool DecodeVGA(std::span<const uint8_t> file, PictureRecord &record, bool &hasPalette) {
    std::size_t start = 0;
    uint16_t width = kScreenWidth, height = kScreenHeight;
    uint64_t pixels = uint64_t{width} * height;
    // The bare screen sizes are tried first, so a file of exactly 64000 or 64768 bytes is never
    // read as having a size header.
    if (file.size() != pixels && file.size() != pixels + kPaletteSize) {
        ByteReader in(file);
        if (!in.u16le(width) || !in.u16le(height))
            return false;
        start = 4;
        // The two sizes read from the file count only if they account for its length exactly; 100
        // x 50 needs 5004 bytes, or 5772 with a palette.
        pixels = uint64_t{width} * height;
        if (file.size() != start + pixels && file.size() != start + pixels + kPaletteSize)
            return false;
    }
    PictureRecord picture;
    if (!ResizePicture(picture, width, height, 8))
        return false;
    const int32_t stride = BytesPerLine(width, 8);
    // Rows are packed in the file but padded in the record: a width of 321 takes 324 bytes there.
    for (uint16_t y = 0; y < height; ++y)
        std::copy_n(file.begin() + start + std::size_t(y) * width, width,
                    picture.Data.begin() + std::size_t(y) * stride);
    hasPalette = file.size() == start + pixels + kPaletteSize;
    picture.Palette = hasPalette ? paletteFrom(file.subspan(start + pixels), 3) : GreyPalette();
    record = std::move(picture);
    return true;
}

bool ReadPaletteFile(std::span<const uint8_t> file, std::vector<uint32_t> &palette) {
    // The length is tested before the text form, so a file of exactly 768 or 1024 bytes is taken
    // as binary whatever it holds.
    if (file.size() == kPaletteSize) {
        palette = paletteFrom(file, 3);
        return true;
    }
    if (file.size() == 1024) {
        palette = paletteFrom(file, 4);
        return true;
    }
    return readJascPalette(file, palette);
}
