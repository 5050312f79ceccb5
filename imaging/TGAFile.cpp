#include "imaging/TGAFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ReplacingFile.h"
#include "base/xGeneral.h"

namespace {

// Header layout (little-endian).
constexpr size_t kImageType = 2;
constexpr size_t kWidth = 12;
constexpr size_t kHeight = 14;
constexpr size_t kPixelDepth = 16;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kDepth24 = 24;
constexpr int32_t kLargestSide = 65535;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string &name, const char *mode) { return File(std::fopen(name.c_str(), mode)); }

uint16_t le16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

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

// storedByte over a run of channel values. On x86-64 sixteen at a time (SSE2 is part of every x86-64
// processor) where all of them lie well inside the 32-bit range, so that truncation to 32 bits keeps the
// low 8 bits of the 64-bit one; any other group, and other processors, go one by one.
void storeBytes(const float *channels, int64_t count, uint8_t *out) {
    int64_t k = 0;
#if defined(__SSE2__)
    const __m128 half = _mm_set1_ps(0.5f), above = _mm_set1_ps(-2.0e9f), below = _mm_set1_ps(2.0e9f);
    const __m128i low8 = _mm_set1_epi32(0xFF);
    for (; k + 16 <= count; k += 16) {
        __m128 t[4];
        __m128 inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (int part = 0; part < 4; ++part) {
            t[part] = _mm_add_ps(_mm_loadu_ps(channels + k + 4 * part), half);
            inside = _mm_and_ps(inside, _mm_and_ps(_mm_cmplt_ps(t[part], below), _mm_cmpgt_ps(t[part], above)));
        }
        if (_mm_movemask_ps(inside) != 0xF) {
            for (int64_t lane = k; lane < k + 16; ++lane)
                out[lane] = storedByte(channels[lane]);
            continue;
        }
        __m128i whole[4];
        for (int part = 0; part < 4; ++part)
            whole[part] = _mm_and_si128(_mm_cvttps_epi32(t[part]), low8);
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(whole[0], whole[1]), _mm_packs_epi32(whole[2], whole[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + k), bytes);
    }
#endif
    for (; k < count; ++k)
        out[k] = storedByte(channels[k]);
}

// A run of stored bytes into channel values, four at a time.
void loadBytes(const uint8_t *bytes, int64_t count, float *channels) {
    using Bytes = uint8_t __attribute__((vector_size(4)));
    using Lanes = float __attribute__((vector_size(16)));
    int64_t k = 0;
    for (; k + 4 <= count; k += 4) {
        Bytes b;
        std::memcpy(&b, bytes + k, sizeof b);
        const Lanes v = __builtin_convertvector(b, Lanes);
        std::memcpy(channels + k, &v, sizeof v);
    }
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

TGAFile::TGAFile(std::istream &answers, std::ostream &console) : m_answers(&answers), m_console(&console) {
    m_header[kImageType] = kTrueColour;
}

bool TGAFile::read(const std::string &name) {
    const File file = openFile(name, "rb");
    if (!file)
        return false;
    if (std::fread(m_header.data(), 1, kHeaderSize, file.get()) != kHeaderSize)
        throw xGeneral(name, "Premature end of file");
    if (m_header[kImageType] != kTrueColour)
        throw xGeneral(name, "Bad image header");
    if (m_header[kPixelDepth] != kDepth24)
        throw xGeneral(name, "Only 24 bit pixel depth images are supported");
    const int32_t width = le16(&m_header[kWidth]);
    const int32_t height = le16(&m_header[kHeight]);
    // Refused before the picture is allocated: a header may claim far more pixels than the file holds.
    const int64_t length = fileLength(file.get());
    if (length >= 0 && length - int64_t(kHeaderSize) < 3 * int64_t(width) * height)
        throw xGeneral(name, "Error while reading file");
    resize(width, height);
    std::vector<uint8_t> row(size_t(3) * width);
    for (int32_t y = height - 1; y >= 0; --y) {
        if (std::fread(row.data(), 1, row.size(), file.get()) != row.size())
            throw xGeneral(name, "Error while reading file");
        loadBytes(row.data(), 3 * int64_t(width), &pixel(0, y)->blue);
    }
    return true;
}

bool TGAFile::write(const std::string &name) {
    if (width() > kLargestSide || height() > kLargestSide)
        throw xGeneral(name, "Picture too large for a TGA file (at most 65535 x 65535 pixels)");
    putLe16(&m_header[kWidth], uint32_t(width()));
    putLe16(&m_header[kHeight], uint32_t(height()));
    m_header[kPixelDepth] = kDepth24;
    if (!mayOverwrite(name)) {
        *m_console << "Aborted." << std::endl;
        return false;
    }
    // A file that exists but may not be written is refused, as opening it for writing would be.
    if (File existing = openFile(name, "rb"); existing && !openFile(name, "r+b"))
        throw xGeneral(name, "Unable to open file for writing");
    base::ReplacingFile out(name);
    if (!out.isOpen())
        throw xGeneral(name, "Unable to open file for writing");
    if (!writeAll(out) || !out.commit())
        throw xGeneral(name, "Error while writing file");
    return true;
}

bool TGAFile::writeAll(base::ReplacingFile &out) const {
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
    for (;;) {
        *m_console << name << " already exists.  Overwrite? [y/n/a]: " << std::flush;
        char answer = 0;
        if (!(*m_answers >> answer)) {
            // Nobody is there to consent: end the question's line and decline.
            *m_console << std::endl;
            return false;
        }
        switch (answer) {
        case 'y': case 'Y': return true;
        case 'n': case 'N': return false;
        case 'a': case 'A': overwriteAll = true; return true;
        default: break;
        }
    }
}
