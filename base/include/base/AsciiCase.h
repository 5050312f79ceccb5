#pragma once
// Names of the game's files and of registry keys match without regard to case, ASCII letters only, as
// on the original platform for these names.
#include <cstddef>
#include <string>
#include <string_view>

namespace prospectra {

inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The text with its ASCII capitals lowered: the key under which names that match without regard to case
// are one. Other bytes, those of 8-bit and UTF-8 texts included, stay as they are.
inline std::string lowerAsciiText(std::string_view text)
{
    std::string lowered(text);
    for (char &c : lowered)
        c = lowerAscii(c);
    return lowered;
}

inline bool sameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// The order of names sorted without regard to case: bytes compared as unsigned after lower-casing.
inline bool lessIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(lowerAscii(a[i])), y = static_cast<unsigned char>(lowerAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace prospectra
