// Every archive we write reads back with identical bytes, whatever the method and encryption.
#include "tests/common/TempDir.h"
#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// Text-like bytes with repeats (so that compression has work to do) and a random tail.
std::vector<uint8_t> sampleBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal; as a plain C string the word of six zeros
    // would be empty.
    const std::string_view words[] = {"metal "sv, "energy "sv, "Rock1 "sv, "tree\r\n"sv, "\0\0\0\0\0\0"sv, "feature "sv};
    size_t i = 0;
    while (i < size) {
        // About one step in four places a single random byte, which breaks up the repeats.
        if (random() % 4 == 0) {
            bytes[i++] = uint8_t(random());
            continue;
        }
        std::string_view word = words[random() % std::size(words)];
        // The last word is cut where the requested size ends.
        for (size_t k = 0; k < word.size() && i < size; ++k)
            bytes[i++] = uint8_t(word[k]);
    }
    return bytes;
}

using Case = std::tuple<int, int, bool>; // method, header key, inner encryption

class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, FilesReadBackIdentical)
{
    auto [method, key, inner] = GetParam();
    TempDir dir;
    // The sizes cover an empty file, a single byte, exactly 64 KiB, one byte more, and several MiB
    // with an odd remainder.
    const size_t sizes[] = {0, 1, 65536, 65537, 3 * 1024 * 1024 + 5};
    uint32_t pack = HPICreate(dir.file("out.hpi").c_str(), nullptr);
    ASSERT_NE(pack, 0u);
    ASSERT_EQ(HPISetEncryption(pack, key, inner ? 1 : 0), 1);
    std::vector<std::vector<uint8_t>> contents;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        contents.push_back(sampleBytes(sizes[i], unsigned(i)));
        // The remainder spreads the files over two folders: 0, 2 and 4 go to sub0, 1 and 3 to
        // sub1.
        std::string inner = "data\\sub" + std::to_string(i % 2) + "\\file" + std::to_string(i) + ".bin";
        // An empty vector may hand out a null pointer, so the first file also requires that size 0
        // is accepted whatever the pointer.
        ASSERT_EQ(HPIAddFileFromMemory(pack, inner.c_str(), reinterpret_cast<const char *>(contents[i].data()),
                                       int32_t(contents[i].size())),
                  1);
    }
    ASSERT_EQ(HPIPackArchive(pack, method), 1);

    uint32_t hpi = HPIOpen(dir.file("out.hpi").c_str());
    ASSERT_NE(hpi, 0u);
    // Forwards, then backwards: reads served from what the library kept of the archive, and reads before it.
    std::vector<size_t> order;
    for (size_t i = 0; i < std::size(sizes); ++i)
        order.push_back(i);
    order.insert(order.end(), order.rbegin(), order.rend());
    for (size_t i : order) {
        // Spelled in another case than when packed, so each read also tests that the lookup
        // ignores case.
        std::string inner = "DATA\\Sub" + std::to_string(i % 2) + "\\FILE" + std::to_string(i) + ".BIN";
        char *data = HPIOpenFile(hpi, inner.c_str());
        ASSERT_NE(data, nullptr) << inner;
        EXPECT_TRUE(std::equal(contents[i].begin(), contents[i].end(), reinterpret_cast<uint8_t *>(data))) << inner;
        // The zero after the content is part of the promise to callers; for the empty file it is
        // all there is to read.
        EXPECT_EQ(data[contents[i].size()], 0);
        EXPECT_EQ(HPICloseFile(data), 1);
    }
    EXPECT_EQ(HPIClose(hpi), 1);
}

// 3 methods, 3 keys and 2 inner settings make 18 archives, among them one with no compression and
// no encryption at all.
INSTANTIATE_TEST_SUITE_P(MethodKeyInner, RoundTrip,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(0, 0x7D, 0xFF),
                                          testing::Bool()));

} // namespace
