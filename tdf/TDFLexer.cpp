#include "tdf/TDFLexer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace prospectra {

namespace {

// Byte classes of the rules. Bytes 128 to 255 are letters.
enum : std::uint8_t { Digit = 1, WordByte = 2, TextByte = 4, Skipped = 8 };

constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
        const bool digit = c >= '0' && c <= '9';
        std::uint8_t bits = 0;
        if (digit)
            bits |= Digit;
        if (letter || digit || c == '_')
            bits |= WordByte | TextByte;
        if (c == '\'' || c == '+' || c == '-' || c == ' ')
            bits |= TextByte;
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r')
            bits |= Skipped;
        classes[c] = bits;
    }
    return classes;
}

constexpr std::array<std::uint8_t, 256> classes = makeClasses();

// c is a byte or -1 past the end of the text, which belongs to no class.
bool is(int c, std::uint8_t bit) { return c >= 0 && (classes[c] & bit) != 0; }

// The bytes from the start of a match, as the rules read them: -1 past the end of the text (its length or
// its first zero byte). A token may run as far as the text does.
class Cursor {
public:
    Cursor(const unsigned char *match, std::size_t inReach) : m_match(match), m_inReach(inReach) {}
    int operator()(std::size_t i) const {
        if (i < m_inReach) [[likely]]
            return m_match[i] != 0 ? static_cast<int>(m_match[i]) : -1;
        return -1;
    }

private:
    const unsigned char *m_match;
    std::size_t m_inReach;
};

std::size_t matchNumber(const Cursor &read) {
    const int first = read(0);
    const std::size_t start = (first == '+' || first == '-') ? 1 : 0;
    std::size_t end = start;
    while (is(read(end), Digit))
        ++end;
    std::size_t length = end > start ? end : 0;
    if (read(end) == '.') {
        std::size_t fraction = end + 1;
        while (is(read(fraction), Digit))
            ++fraction;
        if (fraction > end + 1)
            length = fraction;
    }
    return length;
}

// WORD and TEXT in one pass: a TEXT is at least as long as the WORD it begins with, so it goes on from there.
// Trailing blanks are not part of a TEXT; the caller has already skipped leading ones.
void matchWordAndText(const Cursor &read, std::size_t &word, std::size_t &text) {
    std::size_t i = 0;
    while (is(read(i), WordByte))
        ++i;
    word = i;
    std::size_t length = i;
    for (int c = read(i); is(c, TextByte); c = read(++i)) {
        if (c != ' ')
            length = i + 1;
    }
    text = length >= 2 ? length : 0;
}

// Greedy to the last "]" of the line. A line without one is remembered in `noCloseBefore`, so that a run
// of "[" stays linear.
std::size_t matchSection(const Cursor &read, std::size_t pos, std::size_t &noCloseBefore) {
    if (pos < noCloseBefore)
        return 0;
    std::size_t lastClose = 0;
    std::size_t i = 1;
    for (int c = read(i); c != '\n' && c != -1; c = read(++i)) {
        if (c == ']')
            lastClose = i;
    }
    if (lastClose == 0) {
        noCloseBefore = pos + i;
        return 0;
    }
    return lastClose + 1;
}

// From "//" to the newline, which is included; or to the end of the text when no newline comes.
std::size_t matchComment(const Cursor &read, bool &closedByNewline) {
    std::size_t i = 2;
    int c = read(i);
    while (c != '\n' && c != -1)
        c = read(++i);
    closedByNewline = c == '\n';
    return closedByNewline ? i + 1 : i;
}

// The NUMBER's text as `atof` reads it. Up to 15 digits with at most 22 after the point, the digits as a
// whole number divided by a power of ten are exact operands of one correctly rounded division, so the result
// equals strtod's; longer numbers go to strtod itself.
double readNumber(std::string_view text) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = text.front() == '-';
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = -1; // digits after the point, -1 before it
    for (const char c : text.substr(text.front() == '+' || negative ? 1 : 0)) {
        if (c == '.') {
            fraction = 0;
            continue;
        }
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        ++count;
        if (fraction >= 0)
            ++fraction;
    }
    if (count > 15 || fraction > 22)
        return std::strtod(std::string(text).c_str(), nullptr);
    const double value = static_cast<double>(digits) / powersOfTen[std::max(fraction, 0)];
    return negative ? -value : value;
}

} // namespace

// The text ends at its first zero byte, which the scan meets as the end: no pass of its own.
TDFLexer::TDFLexer(std::string_view text) : m_bytes(text.data()), m_end(text.size()) {}

int TDFLexer::token(int code, std::size_t length) {
    m_token = std::string_view(m_bytes + m_pos, length);
    m_pos += length;
    return code;
}

// Rules 1 and 2: "=" opens an assignment, ";" closes it.
int TDFLexer::assignmentSign(int c) {
    m_assignmentOpen = c == '=';
    return token(c, 1);
}

// Counts the line; true when a forgotten ";" is to be supplied.
bool TDFLexer::endOfLine(std::size_t length) {
    token(';', length);
    ++m_line;
    if (!m_assignmentOpen)
        return false;
    m_assignmentOpen = false;
    ++m_supplied;
    return true;
}

// Applies one rule at the current position: the token's code, or scanAgain when the rule returns none.
int TDFLexer::scanOne(const unsigned char *match, std::size_t inReach) {
    const Cursor read(match, inReach);
    const int c = read(0);
    switch (c) {
    case -1:
        m_token = {};
        return TDFEnd;
    case '=':
    case ';':
        return assignmentSign(c);
    case '\n':
        return endOfLine(1) ? ';' : scanAgain;
    case '/':
        if (read(1) == '/') {
            bool closedByNewline = false;
            const std::size_t length = matchComment(read, closedByNewline);
            if (closedByNewline)
                return endOfLine(length) ? ';' : scanAgain;
            m_pos += length; // a comment that ends the text ends no line
            return scanAgain;
        }
        break;
    default:
        if (is(c, Skipped)) {
            ++m_pos;
            return scanAgain;
        }
    }

    // Rules 3 to 6 compete; a longer match wins, an equal one loses to the earlier rule.
    int code = c; // rule 10: the byte itself
    std::size_t best = 0;
    const auto consider = [&](std::size_t length, int rule) {
        if (length > best) {
            best = length;
            code = rule;
        }
    };
    if (is(c, Digit) || c == '+' || c == '-' || c == '.')
        consider(matchNumber(read), TDFNumber);
    if (c == '[')
        consider(matchSection(read, m_pos, m_noCloseBracketBefore), TDFSection);
    if (is(c, TextByte)) {
        std::size_t word = 0, text = 0;
        matchWordAndText(read, word, text);
        consider(word, TDFWord);
        consider(text, TDFText);
    }
    token(code, std::max<std::size_t>(best, 1));
    return code;
}

double TDFLexer::number() const { return m_code == TDFNumber ? readNumber(m_token) : 0.0; }

int TDFLexer::nextToken(TDFValue &value) {
    const int code = nextToken();
    if (code == TDFNumber)
        value.number = number();
    else if (code == TDFWord || code == TDFText || code == TDFSection)
        value.text.assign(text());
    return code;
}

// The whole text is at hand, so every rule reads straight from it up to the text's end.
int TDFLexer::nextToken() {
    const auto *const bytes = reinterpret_cast<const unsigned char *>(m_bytes);
    for (;;) {
        // Blanks and the newlines that supply nothing are most of what lies between tokens.
        for (; m_pos < m_end; ++m_pos) {
            const unsigned char c = bytes[m_pos];
            if (c == '\n' && !m_assignmentOpen)
                ++m_line;
            else if (!is(c, Skipped))
                break;
        }
        const std::size_t at = m_pos;
        const std::size_t inReach = m_end - at;
        if (const int code = quickToken(bytes + at, inReach); code != scanAgain)
            return m_code = code;
        m_code = scanOne(bytes + at, inReach);
        if (m_code == TDFEnd)
            m_end = m_pos; // a zero byte ends the text for every later call too
        if (m_code != scanAgain)
            return m_code;
    }
}

// The tokens that make up most of a definition, decided from the first bytes after them: "=", ";", a name
// of letters, and a number without a sign. scanAgain leaves every other case, and any run that reaches the end of
// what is in reach, to the rules themselves; what is decided here is what they would decide.
int TDFLexer::quickToken(const unsigned char *at, std::size_t inReach) {
    if (inReach == 0)
        return scanAgain;
    const unsigned char first = at[0];
    if (first == '=' || first == ';')
        return assignmentSign(first);
    const std::uint8_t firstClass = classes[first];
    if (!(firstClass & WordByte))
        return scanAgain;
    std::size_t i = 1;
    while (i < inReach && (classes[at[i]] & WordByte))
        ++i;
    // A byte that could carry a TEXT on needs the rules, and so does a run that reaches what is in reach.
    if (i == inReach || (classes[at[i]] & TextByte))
        return scanAgain;
    if (!(firstClass & Digit))
        return token(TDFWord, i); // as long as the TEXT it also is: the WORD rule comes first
    for (std::size_t d = 1; d < i; ++d) {
        if (!(classes[at[d]] & Digit))
            return token(TDFWord, i); // longer than the NUMBER of its leading digits
    }
    // Digits alone: the NUMBER rule comes first, and a point with digits behind it makes it longer.
    if (at[i] == '.' && i + 1 < inReach && (classes[at[i + 1]] & Digit)) {
        std::size_t end = i + 2;
        while (end < inReach && (classes[at[end]] & Digit))
            ++end;
        if (end == inReach)
            return scanAgain;
        return token(TDFNumber, end);
    }
    return token(TDFNumber, i);
}

} // namespace prospectra
