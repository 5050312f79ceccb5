// A cursor over the bytes of a picture file. Every read is checked against the end: a read that does not
// fit answers false (or 0) and leaves the cursor where it was.
#ifndef VP_PICTURES_BYTEREADER_H
#define VP_PICTURES_BYTEREADER_H

#include <cstddef>
#include <cstdint>
#include <span>

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    bool seek(std::size_t offset) {
        if (offset > m_bytes.size())
            return false;
        m_pos = offset;
        return true;
    }
    bool skip(uint64_t count) {
        if (count > remaining())
            return false;
        m_pos += static_cast<std::size_t>(count);
        return true;
    }
    bool u8(uint8_t &value) {
        if (remaining() < 1)
            return false;
        value = m_bytes[m_pos++];
        return true;
    }
    bool u16le(uint16_t &value) { return number(2, false, value); }
    bool u16be(uint16_t &value) { return number(2, true, value); }
    bool u32le(uint32_t &value) { return number(4, false, value); }
    bool u32be(uint32_t &value) { return number(4, true, value); }

    // The next count bytes as a span, advancing past them.
    bool take(std::size_t count, std::span<const uint8_t> &out) {
        if (count > remaining())
            return false;
        out = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return true;
    }

private:
    template <typename T>
    bool number(int size, bool bigEndian, T &value) {
        if (remaining() < std::size_t(size))
            return false;
        uint32_t v = 0;
        for (int i = 0; i < size; ++i) {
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

#endif
