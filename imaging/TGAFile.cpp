#include "imaging/TGAFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/Lanes.h"
#include "base/FileNameRule.h"
#include "base/ReplacingFile.h"
#include "base/SystemPath.h"

namespace prospectra {

using prospectra::Error;
using prospectra::Result;

namespace {

constexpr uint8_t kDepth24 = 24;
constexpr int32_t kLargestSide = 65535;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string &name, const char *mode) { return File(prospectra::openStdioFile(name, mode)); }

void putLe16(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t((v >> 8) & 0xFF);
}

// A channel as stored: the low 8 bits of v + 0.5 truncated toward zero.
uint8_t storedByte(float v) {
    const float t = v + 0.5f;
    if (!(t > -9.0e18f && t < 9.0e18f))
        return 0;
    return uint8_t(int64_t(t) & 0xFF);
}

// storedByte over a run of channel values, sixteen at a time where all of them lie well inside the 32-bit
// range, so that truncation to 32 bits keeps the low 8 bits of the 64-bit one; any other group goes one by
// one.
void storeBytes(const float *channels, int64_t count, uint8_t *out) {
    using prospectra::Floats, prospectra::Ints;
    int64_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const Floats half = prospectra::splat<Floats>(0.5f);
        const Floats below = prospectra::splat<Floats>(2.0e9f), above = prospectra::splat<Floats>(-2.0e9f);
        const Ints low8 = prospectra::splat<Ints>(0xFF);
        for (; k + 16 <= count; k += 16) {
            Floats t[4];
            Ints inside = ~Ints{};
            for (int part = 0; part < 4; ++part) {
                t[part] = prospectra::load<Floats>(channels + k + 4 * part) + half;
                inside &= (t[part] < below) & (t[part] > above);
            }
            if (!prospectra::all(inside)) {
                for (int64_t lane = k; lane < k + 16; ++lane)
                    out[lane] = storedByte(channels[lane]);
                continue;
            }
            // Transposed, so that lane j of column m holds channel 4j + m: the columns' low bytes shifted
            // into place make each 32-bit lane the four bytes 4j .. 4j + 3 in file order.
            const Floats t01l = __builtin_shufflevector(t[0], t[1], 0, 4, 1, 5);
            const Floats t01h = __builtin_shufflevector(t[0], t[1], 2, 6, 3, 7);
            const Floats t23l = __builtin_shufflevector(t[2], t[3], 0, 4, 1, 5);
            const Floats t23h = __builtin_shufflevector(t[2], t[3], 2, 6, 3, 7);
            const Floats column[4] = {__builtin_shufflevector(t01l, t23l, 0, 1, 4, 5),
                                      __builtin_shufflevector(t01l, t23l, 2, 3, 6, 7),
                                      __builtin_shufflevector(t01h, t23h, 0, 1, 4, 5),
                                      __builtin_shufflevector(t01h, t23h, 2, 3, 6, 7)};
            prospectra::Unsigned bytes{};
            for (int m = 0; m < 4; ++m)
                bytes |= prospectra::Unsigned(__builtin_convertvector(column[m], Ints) & low8) << (8 * m);
            prospectra::store(out + k, bytes);
        }
    }
    for (; k < count; ++k)
        out[k] = storedByte(channels[k]);
}

// A run of stored bytes into channel values, four at a time.
void loadBytes(const uint8_t *bytes, int64_t count, float *channels) {
    using prospectra::Floats;
    int64_t k = 0;
    for (; k + 4 <= count; k += 4)
        prospectra::store(channels + k, __builtin_convertvector(prospectra::load<prospectra::Bytes4>(bytes + k), Floats));
    for (; k < count; ++k)
        channels[k] = float(bytes[k]);
}

// The length of an open file, or -1 when it cannot be told.
int64_t fileLength(std::FILE *file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0)
        return -1;
    return length;
}

} // namespace

TGAFile::TGAFile(OverwriteQuestion askOverwrite) : m_askOverwrite(std::move(askOverwrite)) {
    m_header[TgaHeader::kImageTypeAt] = TgaHeader::kTrueColour;
}

Result<bool> TGAFile::read(const std::string &name) {
    // Refused before anything opens it: on Windows such a name reaches a device or another file.
    if (const std::optional<std::string> problem = prospectra::pathProblemHere(name))
        return Error{name, "Not a name for a picture: " + *problem};
    const File file = openFile(name, "rb");
    if (!file)
        return false;
    if (std::fread(m_header.data(), 1, kHeaderSize, file.get()) != kHeaderSize)
        return Error{name, "Premature end of file"};
    const TgaHeader header = readTgaHeader(m_header);
    if (header.imageType != TgaHeader::kTrueColour)
        return Error{name, "Bad image header"};
    if (header.pixelDepth != kDepth24)
        return Error{name, "Only 24 bit pixel depth images are supported"};
    const int32_t width = header.width;
    const int32_t height = header.height;
    // Refused before the picture is allocated: a header may claim far more pixels than the file holds.
    const int64_t length = fileLength(file.get());
    if (length >= 0 && length - int64_t(kHeaderSize) < 3 * int64_t(width) * height)
        return Error{name, "Error while reading file"};
    resize(width, height);
    std::vector<uint8_t> row(size_t(3) * width);
    for (int32_t y = height - 1; y >= 0; --y) {
        if (std::fread(row.data(), 1, row.size(), file.get()) != row.size())
            return Error{name, "Error while reading file"};
        loadBytes(row.data(), 3 * int64_t(width), &pixel(0, y)->blue);
    }
    return true;
}

void TGAFile::settle() {
    const int32_t w = width(), h = height();
    std::vector<uint8_t> bytes(size_t(3) * size_t(size()));
    if (!bytes.empty())
        storeBytes(&pixel(0, 0)->blue, int64_t(bytes.size()), bytes.data());
    resize(w, h);
    if (!bytes.empty())
        loadBytes(bytes.data(), int64_t(bytes.size()), &pixel(0, 0)->blue);
}

Result<PictureWrite> TGAFile::write(const std::string &name) {
    if (width() > kLargestSide || height() > kLargestSide)
        return Error{name, "Picture too large for a TGA file (at most 65535 x 65535 pixels)"};
    if (const std::optional<std::string> problem = prospectra::pathProblemHere(name))
        return Error{name, "Not a name for a picture: " + *problem};
    putLe16(&m_header[TgaHeader::kWidthAt], uint32_t(width()));
    putLe16(&m_header[TgaHeader::kHeightAt], uint32_t(height()));
    m_header[TgaHeader::kPixelDepthAt] = kDepth24;
    if (!mayOverwrite(name))
        return PictureWrite::Declined;
    // A file that exists but may not be written is refused, as opening it for writing would be.
    if (File existing = openFile(name, "rb"); existing && !openFile(name, "r+b"))
        return Error{name, "Unable to open file for writing"};
    prospectra::ReplacingFile out(name);
    if (!out.isOpen())
        return Error{name, "Unable to open file for writing"};
    if (!writeAll(out) || !out.commit())
        return Error{name, "Error while writing file"};
    return PictureWrite::Written;
}

bool TGAFile::writeAll(prospectra::ReplacingFile &out) const {
    // Rows gather into writes of about a megabyte: few system calls, little memory beside the picture.
    constexpr size_t kGathered = size_t(1) << 20;
    std::vector<uint8_t> bytes(m_header.begin(), m_header.end());
    const size_t rowBytes = size_t(3) * width();
    bytes.reserve(std::max(kGathered, kHeaderSize) + rowBytes);
    for (int32_t y = height() - 1; width() > 0 && y >= 0; --y) {
        // A row of pixels is a run of channel values in the file's own order: blue, green, red.
        const size_t at = bytes.size();
        bytes.resize(at + rowBytes);
        storeBytes(&pixel(0, y)->blue, 3 * int64_t(width()), bytes.data() + at);
        if (bytes.size() >= kGathered) {
            if (!out.append(bytes.data(), bytes.size()))
                return false;
            bytes.clear();
        }
    }
    return out.append(bytes.data(), bytes.size());
}

bool TGAFile::mayOverwrite(const std::string &name) {
    if (overwriteAll || m_mayOverwrite.count(name) != 0)
        return true;
    if (!openFile(name, "rb"))
        return true;
    switch (m_askOverwrite ? m_askOverwrite(name) : OverwriteAnswer::No) {
    case OverwriteAnswer::Yes: return true;
    case OverwriteAnswer::No: return false;
    case OverwriteAnswer::All: overwriteAll = true; return true;
    }
    return false;
}

} // namespace prospectra
