/*
 * Checks UTF-8 strictly and brings text of either encoding to UTF-8. utf8SequenceAt judges one
 * multi-byte sequence, isWellFormedUtf8 steps through a text with it, and utf8OrLatin1 keeps or
 * converts the text by that verdict.
 */
#include "base/Utf8Text.h"

namespace prospectra {

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

} // namespace

size_t utf8SequenceAt(std::string_view text, size_t at) {
    // Past the end this reads as 0, which fits no continuation range, so a cut-off sequence is
    // refused without a length check.
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0; };
    const unsigned char lead = byte(0);
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    size_t length = 0;
    // The narrowed second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and values
    // above U+10FFFF (F4).
    if (inRange(lead, 0xC2, 0xDF)) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (inRange(lead, 0xE1, 0xEC) || inRange(lead, 0xEE, 0xEF)) length = 3;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (inRange(lead, 0xF1, 0xF3)) length = 4;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else return 0;
    if (!inRange(byte(1), low, high)) return 0;
    for (size_t k = 2; k < length; ++k)
        if (!inRange(byte(k), 0x80, 0xBF)) return 0;
    return length;
}

bool isWellFormedUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // ASCII is stepped over here because utf8SequenceAt answers 0 for it.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (const size_t length = utf8SequenceAt(text, i)) {
            i += length;
        } else {
            return false;
        }
    }
    return true;
}

std::string utf8OrLatin1(std::string_view bytes) {
    // A single malformed sequence makes the whole text count as Latin-1.
    if (isWellFormedUtf8(bytes)) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (bytes.starts_with(kByteOrderMark))
            bytes.remove_prefix(kByteOrderMark.size());
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text += c;
        } else {
            // E9 becomes C3 A9: the top two bits go into the lead byte, the low six into the
            // second.
            text += char(0xC0 | (code >> 6));
            text += char(0x80 | (code & 0x3F));
        }
    }
    return text;
}

} // namespace prospectra
