// The payload checksum and inner decryption, done 16 bytes at a time, against their one-byte definition:
// the sum of the bytes as stored, and each byte at offset i becoming (b - (i & 255)) ^ (i & 255).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hpiutil/HpiLayout.h"

namespace {

TEST(HpiLayout, ChecksumAndDecryptionAgreeWithTheirOneByteDefinition) {
    struct Case {
        const char *what;
        size_t count;
        bool allOnes; // every byte 255: the largest sums the 16-bit fields must hold
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"shorter than one run", 15, false},
        {"one run", 16, false},
        {"one run and a byte", 17, false},
        {"just under the fields' flush", 2047, true},
        {"exactly one flush of the fields", 2048, true},
        {"one byte past a flush", 2049, true},
        {"a chunk and some", 65536 + 21, true},
        {"a chunk of mixed bytes", 65536 + 9, false},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes(c.count);
        for (size_t i = 0; i < c.count; ++i)
            bytes[i] = c.allOnes ? 255 : uint8_t(i * 131 + (i >> 9) + 7);
        uint32_t sum = 0;
        std::vector<uint8_t> decrypted(bytes);
        for (size_t i = 0; i < c.count; ++i) {
            sum += bytes[i];
            decrypted[i] = uint8_t((bytes[i] - uint8_t(i)) ^ uint8_t(i));
        }
        for (const bool decrypt : {false, true}) {
            std::vector<uint8_t> work(bytes);
            EXPECT_EQ(prospectra::checksumAndDecrypt(work.data(), work.size(), decrypt), sum)
                << c.what << (decrypt ? ", decrypting" : "");
            EXPECT_TRUE(work == (decrypt ? decrypted : bytes)) << c.what << (decrypt ? ", decrypting" : "");
        }
        EXPECT_EQ(prospectra::checksum(bytes.data(), bytes.size()), sum) << c.what;
    }
}

} // namespace
