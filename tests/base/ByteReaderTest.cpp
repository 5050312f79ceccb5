// The one bounded reader: values decoded in the format's byte order, and every read that does not fit
// answers false with the cursor left where it was.
#include "base/ByteReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>

using namespace prospectra;

namespace {

using prospectra::ByteReader;

// Six bytes serve every test here, five of them picked so that a wrong width, order or offset
// changes the decoded number. The first test decodes them through one reader by moving its cursor
// back and forth. The second runs a table of reads that are too long, each on a fresh reader, and
// the third covers reads that end exactly on the last byte.
const std::array<uint8_t, 6> kBytes{0x01, 0x02, 0x03, 0x04, 0xfe, 0xff};

TEST(ByteReader, DecodesEachWidthInItsByteOrder) {
    ByteReader in(kBytes);
    uint8_t b = 0;
    uint16_t le16 = 0, be16 = 0;
    ASSERT_TRUE(in.u8(b) && in.u16le(le16) && in.u16be(be16));
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(le16, 0x0302);
    EXPECT_EQ(be16, 0x04fe);
    uint32_t le32 = 0, be32 = 0;
    int32_t signed32 = 0;
    // The reads above used 1 + 2 + 2 = 5 of the 6 bytes, so the cursor must go back before four
    // more can be read.
    ASSERT_TRUE(in.seek(0) && in.u32le(le32));
    ASSERT_TRUE(in.seek(0) && in.u32be(be32));
    // Bytes 03 04 fe ff set the top bit, so the value is negative (-130045); they also end the
    // buffer, which the atEnd check below relies on.
    ASSERT_TRUE(in.seek(2) && in.i32le(signed32));
    EXPECT_EQ(le32, 0x04030201u);
    EXPECT_EQ(be32, 0x01020304u);
    EXPECT_EQ(signed32, int32_t(0xfffe0403));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(prospectra::load32le(kBytes.data() + 1), 0xfe040302u);
    std::array<uint8_t, 4> stored{};
    prospectra::store32le(stored.data(), 0x04030201u);
    EXPECT_EQ(stored, (std::array<uint8_t, 4>{1, 2, 3, 4}));
}

struct Overrun {
    const char *name;
    size_t start;  // where the cursor stands before the read
    // True means misbehaviour: the read claimed success or, where it has an output, changed it
    // from its starting value.
    std::function<bool(ByteReader &)> read;
};

// Each read needs more than the bytes left after `start`.
const Overrun kOverruns[] = {
    {"u8 at the end", 6, [](ByteReader &in) { uint8_t v = 7; return in.u8(v) || v != 7; }},
    {"u16le over the end", 5, [](ByteReader &in) { uint16_t v = 7; return in.u16le(v) || v != 7; }},
    {"u16be over the end", 5, [](ByteReader &in) { uint16_t v = 7; return in.u16be(v) || v != 7; }},
    {"u32le over the end", 3, [](ByteReader &in) { uint32_t v = 7; return in.u32le(v) || v != 7; }},
    {"u32be over the end", 3, [](ByteReader &in) { uint32_t v = 7; return in.u32be(v) || v != 7; }},
    {"i32le over the end", 3, [](ByteReader &in) { int32_t v = 7; return in.i32le(v) || v != 7; }},
    {"skip one past the end", 2, [](ByteReader &in) { return in.skip(5); }},
    {"skip a count beyond 32 bits", 0, [](ByteReader &in) { return in.skip(uint64_t(1) << 32 | 1); }},
    {"skip the largest count", 1, [](ByteReader &in) { return in.skip(std::numeric_limits<uint64_t>::max()); }},
    {"take one past the end", 4, [](ByteReader &in) { std::span<const uint8_t> s; return in.take(3, s) || !s.empty(); }},
    {"seek past the end", 2, [](ByteReader &in) { return in.seek(7); }},
};

// The huge skips catch narrowing and wraparound: 2^32 + 1 cut to 32 bits is 1, which would fit,
// and 1 plus the largest count wraps to 0.
TEST(ByteReader, AReadThatDoesNotFitFailsAndLeavesTheCursor) {
    for (const Overrun &c : kOverruns) {
        SCOPED_TRACE(c.name);
        ByteReader in(kBytes);
        ASSERT_TRUE(in.seek(c.start));
        EXPECT_FALSE(c.read(in));
        EXPECT_EQ(in.position(), c.start);
        EXPECT_EQ(in.remaining(), kBytes.size() - c.start);
    }
}

TEST(ByteReader, ReadsThatEndExactlyAtTheEndSucceed) {
    ByteReader in(kBytes);
    std::span<const uint8_t> part;
    ASSERT_TRUE(in.skip(2) && in.take(4, part));
    // The span must point into the buffer itself, not at a copy.
    EXPECT_EQ(part.data(), kBytes.data() + 2);
    EXPECT_EQ(part.size(), 4u);
    EXPECT_TRUE(in.atEnd());
    // Position 6, one past the last byte, is a valid place to stand; only 7 is refused.
    EXPECT_TRUE(in.skip(0));
    EXPECT_TRUE(in.seek(kBytes.size()));
}

} // namespace
