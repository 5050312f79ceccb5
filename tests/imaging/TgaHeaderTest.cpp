#include "imaging/TgaHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace prospectra;

namespace {

// Every field distinct, so that a field read from its neighbour's bytes shows.
const std::vector<uint8_t> kHeader = {
    0x05,       // identification length
    0x01,       // colour map type
    0x0A,       // image type: run-length true colour
    0x34, 0x12, // first colour map entry 0x1234
    0x00, 0x01, // colour map length 256
    0x18,       // colour map entry size 24
    0x02, 0x80, // x origin 0x8002
    0x03, 0x00, // y origin 3
    0x40, 0x01, // width 320
    0xC8, 0xFF, // height 0xFFC8, a side a signed reading takes as negative
    0x20,       // pixel depth 32
    0x28,       // descriptor: top-down, 8 attribute bits
};

TEST(TgaHeaderTest, ReadsEveryFieldInFileOrder) {
    const TgaHeader h = readTgaHeader(kHeader);
    EXPECT_EQ(h.idLength, 5);
    EXPECT_EQ(h.colourMapType, 1);
    EXPECT_EQ(h.imageType, TgaHeader::kTrueColourRunLength);
    EXPECT_EQ(h.firstColourMapEntry, 0x1234);
    EXPECT_EQ(h.colourMapLength, 256);
    EXPECT_EQ(h.colourMapEntrySize, 24);
    EXPECT_EQ(h.xOrigin, 0x8002);
    EXPECT_EQ(h.yOrigin, 3);
    EXPECT_EQ(h.width, 320);
    EXPECT_EQ(h.height, 0xFFC8);
    EXPECT_EQ(h.pixelDepth, 32);
    EXPECT_EQ(h.descriptor, 0x28);
}

TEST(TgaHeaderTest, WriterOffsetsNameTheFieldsTheReaderReads) {
    std::vector<uint8_t> bytes(TgaHeader::kSize, 0);
    bytes[TgaHeader::kImageTypeAt] = TgaHeader::kTrueColour;
    bytes[TgaHeader::kWidthAt] = 7;
    bytes[TgaHeader::kHeightAt + 1] = 1;
    bytes[TgaHeader::kPixelDepthAt] = 24;
    const TgaHeader h = readTgaHeader(bytes);
    EXPECT_EQ(h.imageType, TgaHeader::kTrueColour);
    EXPECT_EQ(h.width, 7);
    EXPECT_EQ(h.height, 256);
    EXPECT_EQ(h.pixelDepth, 24);
}

TEST(TgaHeaderTest, BytesMissingAtTheEndReadAsZero) {
    struct Case {
        size_t length;
        uint16_t width;
        uint16_t height;
        uint8_t pixelDepth;
    };
    // A field cut by the end keeps the bytes it has: 13 bytes hold the width's low byte alone.
    for (const Case &c : {Case{0, 0, 0, 0}, Case{13, 0x40, 0, 0}, Case{15, 320, 0xC8, 0}, Case{17, 320, 0xFFC8, 32}}) {
        SCOPED_TRACE(c.length);
        const std::vector<uint8_t> shortFile(kHeader.begin(), kHeader.begin() + std::ptrdiff_t(c.length));
        const TgaHeader h = readTgaHeader(shortFile);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.pixelDepth, c.pixelDepth);
        EXPECT_EQ(h.descriptor, 0);
    }
}

TEST(TgaHeaderTest, BytesAfterTheHeaderAreNotRead) {
    std::vector<uint8_t> file = kHeader;
    file.insert(file.end(), {0xFF, 0xFF, 0xFF});
    const TgaHeader h = readTgaHeader(file);
    EXPECT_EQ(h.descriptor, 0x28);
    EXPECT_EQ(h.width, 320);
}

} // namespace
