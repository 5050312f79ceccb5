// Whole-buffer zlib streams: what one back end writes the other reads (a stream made by another program
// included), every damaged or mis-sized stream is refused, and the CRC-32 is the standard one.
#include "compression/Zlib.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace prospectra;

namespace {

std::vector<uint8_t> bytesOf(const std::string &text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> noise(size_t count) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(count);
    for (uint8_t &b : bytes)
        b = uint8_t(random());
    return bytes;
}

std::vector<uint8_t> repeated(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t("Lava Run metal patch "[i % 21]);
    return bytes;
}

// "hello" as zlib itself deflates it at its default level.
const std::vector<uint8_t> kHello = {0x78, 0x9C, 0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0x07, 0x00, 0x06, 0x2C, 0x02, 0x15};

TEST(Zlib, BuiltWithTheConfiguredBackend) {
    EXPECT_EQ(compressionBackend(), PROSPECTRA_COMPRESSION_BACKEND);
}

TEST(Zlib, DeflatedBuffersInflateToThemselvesAtEveryLevel) {
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x2A}},
        {"text", bytesOf("Reclaimable metal: 7 features, 340 metal")},
        {"repeated, larger than a chunk of the archives", repeated(200000)},
        {"incompressible", noise(70000)},
    };
    ZlibInflater inflater; // one inflater for every stream: its memory serves them all
    for (const int level : {1, 6, 9}) {
        ZlibDeflater deflater(level);
        ASSERT_TRUE(deflater);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            const std::vector<uint8_t> stream = deflater.deflate(c.bytes);
            ASSERT_GE(stream.size(), 6u);
            EXPECT_LE(stream.size(), deflater.bound(c.bytes.size()));
            EXPECT_EQ(stream[0], 0x78) << "a zlib stream with a 32 KiB window";
            std::vector<uint8_t> back(c.bytes.size());
            ASSERT_TRUE(inflater.inflate(stream, back));
            EXPECT_EQ(back, c.bytes);
        }
    }
}

TEST(Zlib, InflatesAStreamOfAnotherProgram) {
    ZlibInflater inflater;
    std::vector<uint8_t> out(5);
    ASSERT_TRUE(inflater.inflate(kHello, out));
    EXPECT_EQ(out, bytesOf("hello"));
}

// Each damage alone, then the inflater must still read a good stream: a failure leaves no state behind.
TEST(Zlib, RefusesDamagedAndMisSizedStreams) {
    const auto damaged = [](size_t at, uint8_t value) {
        std::vector<uint8_t> stream = kHello;
        stream[at] = value;
        return stream;
    };
    const struct {
        const char *name;
        std::vector<uint8_t> stream;
        size_t outSize;
    } cases[] = {
        {"output one byte short", kHello, 4},
        {"output one byte too long", kHello, 6},
        {"checksum wrong", damaged(12, 0x16), 5},
        {"header check wrong", damaged(1, 0x9D), 5},
        {"not deflate", damaged(0, 0x79), 5},
        {"cut before its checksum", std::vector<uint8_t>(kHello.begin(), kHello.end() - 4), 5},
        {"cut in its data", std::vector<uint8_t>(kHello.begin(), kHello.begin() + 5), 5},
        {"empty", {}, 5},
        {"empty into nothing", {}, 0},
    };
    ZlibInflater inflater;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(c.outSize);
        EXPECT_FALSE(inflater.inflate(c.stream, out));
        std::vector<uint8_t> hello(5);
        EXPECT_TRUE(inflater.inflate(kHello, hello));
        EXPECT_EQ(hello, bytesOf("hello"));
    }
}

TEST(Zlib, DeflateIntoTooSmallABufferGivesNothing) {
    ZlibDeflater deflater(6);
    const std::vector<uint8_t> bytes = noise(1000);
    std::vector<uint8_t> out(100);
    EXPECT_EQ(deflater.deflate(bytes, out), 0u);
    // The deflater serves the next buffer as if nothing had happened.
    out.resize(deflater.bound(bytes.size()));
    const size_t length = deflater.deflate(bytes, out);
    ASSERT_GT(length, 0u);
    std::vector<uint8_t> back(bytes.size());
    EXPECT_TRUE(ZlibInflater().inflate({out.data(), length}, back));
    EXPECT_EQ(back, bytes);
}

TEST(Zlib, Crc32IsTheStandardOneAndContinues) {
    const std::vector<uint8_t> check = bytesOf("123456789");
    EXPECT_EQ(crc32(0, check), 0xCBF43926u);
    EXPECT_EQ(crc32(crc32(0, std::span(check).first(4)), std::span(check).subspan(4)), 0xCBF43926u);
    EXPECT_EQ(crc32(0, {}), 0u);
}

} // namespace
