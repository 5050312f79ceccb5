#include "hpiutil/Lz77.h"

#include <algorithm>
#include <cstring>

namespace prospectra {

namespace {

constexpr size_t kWindow = 4096;
constexpr size_t kMinMatch = 2;
constexpr size_t kMaxMatch = 17;

// Window position p holds the output byte at index i with (1 + i) & 4095 == p, the latest one written,
// or zero before any was written. So the decoder copies from its own output instead of a window.
inline size_t matchDistance(size_t outPos, size_t off)
{
    size_t w = (1 + outPos) & (kWindow - 1);
    return ((w - off - 1) & (kWindow - 1)) + 1;
}

// A match whose source may reach before the output's start (the zeroed window) or whose copy must stop
// exactly at count.
void copyMatchCarefully(uint8_t *out, size_t pos, size_t distance, size_t count)
{
    for (size_t i = 0; i < count; ++i, ++pos)
        out[pos] = pos >= distance ? out[pos - distance] : 0;
}

// A match inside the output with at least kMaxMatch bytes of room: fixed-size copies, whose bytes past
// count are overwritten by what follows. Copies of 8 are safe once the distance is 8 or more, since each
// reads only bytes already written.
inline void copyMatchFast(uint8_t *dst, size_t distance, size_t count)
{
    const uint8_t *src = dst - distance;
    if (distance >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
        dst[16] = src[16];
    } else if (distance == 1) {
        std::memset(dst, src[0], kMaxMatch);
    } else {
        for (size_t i = 0; i < count; ++i)
            dst[i] = src[i];
    }
}

// Where input and output have room for a whole tag's worth of items (8 matches of 2 input and 17 output
// bytes), the items are decoded without further bounds checks.
constexpr size_t kTagInput = 1 + 8 * 2;
constexpr size_t kTagOutput = 8 * kMaxMatch;

enum class Step { More, Done, Failed };

Step decodeItem(unsigned flag, const uint8_t *&src, const uint8_t *srcEnd, uint8_t *out, size_t &pos, size_t end)
{
    if (!flag) {
        if (src >= srcEnd || pos >= end)
            return Step::Failed;
        out[pos++] = *src++;
        return Step::More;
    }
    if (srcEnd - src < 2)
        return Step::Failed;
    unsigned v = unsigned(src[0]) | (unsigned(src[1]) << 8);
    src += 2;
    size_t off = v >> 4;
    if (off == 0)
        return pos == end ? Step::Done : Step::Failed;
    size_t count = (v & 15) + kMinMatch;
    if (count > end - pos)
        return Step::Failed;
    copyMatchCarefully(out, pos, matchDistance(pos, off), count);
    pos += count;
    return Step::More;
}

} // namespace

bool lz77Decode(std::span<const uint8_t> in, std::span<uint8_t> outSpan)
{
    const uint8_t *src = in.data();
    const uint8_t *srcEnd = src + in.size();
    uint8_t *out = outSpan.data();
    size_t pos = 0;
    const size_t end = outSpan.size();
    while (size_t(srcEnd - src) >= kTagInput && end - pos >= kTagOutput) {
        unsigned tag = *src++;
        if (tag == 0) {
            std::memcpy(out + pos, src, 8);
            src += 8;
            pos += 8;
            continue;
        }
        for (int bit = 0; bit < 8; ++bit, tag >>= 1) {
            if ((tag & 1) == 0) {
                out[pos++] = *src++;
                continue;
            }
            unsigned v = unsigned(src[0]) | (unsigned(src[1]) << 8);
            src += 2;
            size_t off = v >> 4;
            if (off == 0)
                return false; // an end mark with this much output still missing
            size_t count = (v & 15) + kMinMatch;
            size_t distance = matchDistance(pos, off);
            if (distance <= pos)
                copyMatchFast(out + pos, distance, count);
            else
                copyMatchCarefully(out, pos, distance, count);
            pos += count;
        }
    }
    while (src < srcEnd) {
        unsigned tag = *src++;
        for (int bit = 0; bit < 8; ++bit, tag >>= 1) {
            Step step = decodeItem(tag & 1, src, srcEnd, out, pos, end);
            if (step != Step::More)
                return step == Step::Done;
        }
    }
    return false;
}

namespace {

class Lz77Encoder {
public:
    explicit Lz77Encoder(std::span<const uint8_t> in) : m_in(in), m_head(kHashSize, kNone), m_prev(in.size(), kNone) {}

    std::vector<uint8_t> run()
    {
        size_t i = 0;
        while (i < m_in.size()) {
            size_t distance = 0;
            size_t length = longestMatch(i, distance);
            if (length >= kMinMatch) {
                size_t off = (1 + i - distance) & (kWindow - 1);
                emitMatch(off, length);
                for (size_t k = 0; k < length; ++k)
                    insert(i + k);
                i += length;
            } else {
                emitLiteral(m_in[i]);
                insert(i);
                ++i;
            }
        }
        emitMatch(0, kMinMatch); // the end mark: a match flag with the value 0
        return std::move(m_out);
    }

private:
    static constexpr size_t kHashBits = 13;
    static constexpr size_t kHashSize = size_t(1) << kHashBits;
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr int kChainLimit = 48;

    size_t hashAt(size_t i) const
    {
        uint32_t v = uint32_t(m_in[i]) | (uint32_t(m_in[i + 1]) << 8) | (uint32_t(m_in[i + 2]) << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    void insert(size_t i)
    {
        if (i + 3 > m_in.size())
            return;
        size_t h = hashAt(i);
        m_prev[i] = m_head[h];
        m_head[h] = uint32_t(i);
    }

    size_t longestMatch(size_t i, size_t &bestDistance) const
    {
        if (i + 3 > m_in.size())
            return 0;
        size_t limit = std::min(kMaxMatch, m_in.size() - i);
        size_t best = 0;
        int chain = kChainLimit;
        for (uint32_t j = m_head[hashAt(i)]; j != kNone && chain-- > 0; j = m_prev[j]) {
            size_t distance = i - j;
            if (distance >= kWindow)
                break;
            if (((1 + j) & (kWindow - 1)) == 0)
                continue; // window position 0 cannot be named: offset 0 is the end mark
            size_t n = 0;
            while (n < limit && m_in[j + n] == m_in[i + n])
                ++n;
            if (n > best) {
                best = n;
                bestDistance = distance;
                if (n == limit)
                    break;
            }
        }
        return best;
    }

    void startItem()
    {
        if (m_flagBit == 8) {
            m_tagPos = m_out.size();
            m_out.push_back(0);
            m_flagBit = 0;
        }
    }

    void emitLiteral(uint8_t byte)
    {
        startItem();
        ++m_flagBit;
        m_out.push_back(byte);
    }

    void emitMatch(size_t off, size_t length)
    {
        startItem();
        m_out[m_tagPos] |= uint8_t(1u << m_flagBit);
        ++m_flagBit;
        unsigned v = unsigned(off << 4) | unsigned(length - kMinMatch);
        m_out.push_back(uint8_t(v));
        m_out.push_back(uint8_t(v >> 8));
    }

    std::span<const uint8_t> m_in;
    std::vector<uint32_t> m_head;
    std::vector<uint32_t> m_prev;
    std::vector<uint8_t> m_out;
    size_t m_tagPos = 0;
    int m_flagBit = 8;
};

} // namespace

std::vector<uint8_t> lz77Encode(std::span<const uint8_t> in)
{
    return Lz77Encoder(in).run();
}

} // namespace prospectra
