#pragma once
// A cursor over a span of bytes that decodes little-endian integers. Callers check remaining() first;
// a read past the end is a programming error and answers 0 instead of touching memory it must not.
#include <cstddef>
#include <cstdint>
#include <span>

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t remaining() const { return m_bytes.size() - m_pos; }
    void skip(size_t n) { m_pos += n < remaining() ? n : remaining(); }
    std::span<const uint8_t> take(size_t n) {
        const auto part = m_bytes.subspan(m_pos, n < remaining() ? n : remaining());
        m_pos += part.size();
        return part;
    }
    uint8_t u8() { return remaining() >= 1 ? m_bytes[m_pos++] : 0; }
    uint16_t u16() {
        if (remaining() < 2)
            return 0;
        const uint16_t v = uint16_t(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    int32_t i32() {
        if (remaining() < 4)
            return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | m_bytes[m_pos + i];
        m_pos += 4;
        return int32_t(v);
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};
