/*
 * Unpacks a PackBits stream into a buffer of fixed size, stopping when either the buffer is full
 * or the input ends.
 */
#include "frontend/pictures/RunLength.h"

#include <algorithm>

std::size_t UnpackBits(prospectra::ByteReader &in, std::span<uint8_t> out) {
    std::size_t written = 0;
    uint8_t control = 0;
    while (written < out.size() && in.u8(control)) {
        const int n = static_cast<int8_t>(control);
        if (n >= 0) {
            std::span<const uint8_t> literal;
            const std::size_t count = std::min<std::size_t>(std::size_t(n) + 1, out.size() - written);
            if (!in.take(count, literal))
                break;
            std::copy(literal.begin(), literal.end(), out.begin() + written);
            written += count;
            // Passes over the part of a literal that did not fit, so the reader ends after the
            // whole run: with 10 bytes coded and room for 4, 6 are skipped.
            if (count < std::size_t(n) + 1)
                in.skip(std::size_t(n) + 1 - count);
        } else if (n != -128) {
            uint8_t value = 0;
            if (!in.u8(value))
                break;
            // Control byte 0xFE is -2 and gives 3 copies.
            const std::size_t count = std::min<std::size_t>(std::size_t(1 - n), out.size() - written);
            std::fill_n(out.begin() + written, count, value);
            written += count;
        }
    }
    return written;
}
