// A cursor over a byte range whose every read is checked against the end of the range.
#ifndef HPIUTIL_BYTEREADER_H
#define HPIUTIL_BYTEREADER_H

#include <cstddef>
#include <cstdint>
#include <span>

namespace hpiutil {

// Decodes little-endian integers from a borrowed byte range, which must outlive the reader. A read
// that does not fit returns false and leaves both position and output untouched, so calls can be
// chained with &&. load32() and store32() work on bare pointers without a check: the caller
// guarantees four bytes.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t remaining() const { return m_bytes.size() - m_pos; }
    size_t position() const { return m_pos; }

    bool skip(size_t count)
    {
        // Compared with what remains rather than by adding to m_pos, a sum that a huge count could
        // wrap.
        if (count > remaining())
            return false;
        m_pos += count;
        return true;
    }

    bool u8(uint8_t &value)
    {
        if (remaining() < 1)
            return false;
        value = m_bytes[m_pos++];
        return true;
    }

    bool u16(uint16_t &value)
    {
        if (remaining() < 2)
            return false;
        value = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }

    bool u32(uint32_t &value)
    {
        if (remaining() < 4)
            return false;
        value = load32(m_bytes.data() + m_pos);
        m_pos += 4;
        return true;
    }

    static uint32_t load32(const uint8_t *p)
    {
        // Widened before shifting, as a byte of 0x80 or more shifted by 24 would not fit an int.
        // 78 56 34 12 gives 0x12345678.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

inline void store32(uint8_t *p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

} // namespace hpiutil

#endif
