// The archive layout shared by the reader and the writer: sizes, markers and the two ciphers.
#ifndef HPIUTIL_HPILAYOUT_H
#define HPIUTIL_HPILAYOUT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/Lanes.h"

namespace prospectra {

constexpr uint32_t kMarker = 0x49504148;     // "HAPI"
constexpr uint32_t kVersion = 0x00010000;    // the game's archives; "BANK" and 0x00020000 are not ours
constexpr uint32_t kChunkMarker = 0x48535153; // "SQSH"
constexpr size_t kHeaderSize = 20;
constexpr size_t kDirRecordSize = 8;
constexpr size_t kEntrySize = 9;
constexpr size_t kFileRecordSize = 9;
constexpr size_t kChunkHeaderSize = 19;
constexpr uint32_t kChunkSize = 65536;
constexpr uint8_t kChunkVersion = 2;

enum Compression : uint8_t { Stored = 0, Lz77 = 1, Zlib = 2 };

// Outer encryption: the plain byte at offset p is stored ^ k ^ (p & 255); the header itself is plain.
inline uint8_t outerKey(uint32_t headerKey)
{
    uint32_t b = headerKey & 255;
    return uint8_t(((b << 2) | (b >> 6)) & 255);
}

inline void outerCrypt(uint8_t key, uint64_t offset, uint8_t *bytes, size_t count)
{
    if (key == 0)
        return;
    for (size_t i = 0; i < count; ++i) {
        uint64_t p = offset + i;
        if (p >= kHeaderSize)
            bytes[i] ^= uint8_t(key ^ (p & 255));
    }
}

inline void innerEncrypt(uint8_t *bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t j = uint8_t(i);
        bytes[i] = uint8_t((bytes[i] ^ j) + j);
    }
}

// The checksum of a payload as stored and, when asked, its inner decryption, in one pass. It runs over
// every compressed byte of every extraction, hence 16 bytes at a time. The bytes are summed in pairs into
// 16-bit fields of two words, which hold 128 rounds of at most 2 x 255 before they are added up.
inline uint32_t checksumAndDecrypt(uint8_t *bytes, size_t count, bool decrypt)
{
    using prospectra::Bytes, prospectra::Words;
    const Words evenBytes = prospectra::splat<Words>(uint64_t(0x00FF00FF00FF00FF));
    Bytes index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; // i & 255, per lane
    uint64_t sum = 0;
    size_t i = 0;
    while (count - i >= 16) {
        Words fields{};
        for (size_t round = std::min<size_t>(128, (count - i) / 16); round > 0; --round, i += 16) {
            const Bytes v = prospectra::load<Bytes>(bytes + i);
            const Words w = Words(v);
            fields += (w & evenBytes) + ((w >> 8) & evenBytes);
            if (decrypt)
                prospectra::store(bytes + i, (v - index) ^ index);
            index += 16;
        }
        for (int word = 0; word < 2; ++word)
            for (int field = 0; field < 4; ++field)
                sum += (fields[word] >> (16 * field)) & 0xFFFF;
    }
    for (; i < count; ++i) {
        uint8_t j = uint8_t(i);
        sum += bytes[i];
        if (decrypt)
            bytes[i] = uint8_t((bytes[i] - j) ^ j);
    }
    return uint32_t(sum);
}

inline uint32_t checksum(const uint8_t *bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return sum;
}

// Upper bounds on what a payload of n bytes can decompress to, so that a chunk header cannot make us
// allocate more than its payload could ever produce. LZ77: at best 17 bytes per 2-byte match plus its tag
// bit; deflate's format limit is about 1032:1.
inline uint64_t maxExpansion(uint8_t method, uint64_t payloadSize)
{
    switch (method) {
    case Stored: return payloadSize;
    case Lz77: return payloadSize * 9;
    default: return payloadSize * 1040 + 64;
    }
}

} // namespace prospectra

#endif
