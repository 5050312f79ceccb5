#pragma once
// The game's texts (map names, .ota facts) are 8-bit Windows text, but some maps are made with UTF-8: a text
// that is well-formed UTF-8 is taken as such, and any other as Latin-1.
#include <cstddef>
#include <string>
#include <string_view>

namespace prospectra {

// The length of the well-formed UTF-8 sequence of two to four bytes that starts at `at`, or 0: overlong
// forms, surrogates and code points beyond U+10FFFF are not well-formed.
size_t utf8SequenceAt(std::string_view text, size_t at);

bool isWellFormedUtf8(std::string_view text);

// The text in UTF-8: as it is when well-formed (a byte-order mark at its start is not part of it), else each
// byte as the Latin-1 character of its code.
std::string utf8OrLatin1(std::string_view bytes);

} // namespace prospectra
