#pragma once
// The one way to read binary files: a cursor over a byte range, integers decoded byte by byte in the order
// the format gives, every read checked against the end of the range. A read that does not fit answers
// false and leaves the cursor where it was; the caller turns that into its own error. Header-only, so that
// the archive library (a shared library) and the programs each compile their own copy of one definition.
#include <cstddef>
#include <cstdint>
#include <span>

namespace prospectra {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    bool seek(std::size_t offset)
    {
        if (offset > m_bytes.size())
            return false;
        m_pos = offset;
        return true;
    }
    // 64 bits wide so that a count read from a file is never cut down before it is checked.
    bool skip(uint64_t count)
    {
        if (count > remaining())
            return false;
        m_pos += static_cast<std::size_t>(count);
        return true;
    }
    // The next count bytes as a span, advancing past them.
    bool take(std::size_t count, std::span<const uint8_t> &out)
    {
        if (count > remaining())
            return false;
        out = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return true;
    }

    bool u8(uint8_t &value) { return number(1, false, value); }
    bool u16le(uint16_t &value) { return number(2, false, value); }
    bool u16be(uint16_t &value) { return number(2, true, value); }
    bool u32le(uint32_t &value) { return number(4, false, value); }
    bool u32be(uint32_t &value) { return number(4, true, value); }
    bool i32le(int32_t &value) { return number(4, false, value); }

private:
    template <typename T>
    bool number(std::size_t size, bool bigEndian, T &value)
    {
        if (remaining() < size)
            return false;
        uint32_t v = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const uint32_t byte = m_bytes[m_pos + i];
            v |= bigEndian ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
        }
        m_pos += size;
        value = static_cast<T>(v);
        return true;
    }

    std::span<const uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// A little-endian 32-bit value inside a record whose size the caller has already checked.
inline uint32_t load32le(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void store32le(uint8_t *p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

} // namespace prospectra
