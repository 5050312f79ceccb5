#pragma once
// The scanner of feature definition (TDF) text: bracketed section names, braces and `name = value ;` fields.
//
// Rules, tried at every position; the longest match wins, and of equally long matches the earlier rule:
//   1 "="                       assignment open; token "="
//   2 ";"                       assignment closed; token ";"
//   3 [+-]?(digits | digits? "." digits)          NUMBER (no exponent, no trailing point)
//   4 "[" non-newline bytes "]"                     SECTION, text between the brackets (greedy on the line)
//   5 (letter | digit | "_")+                       WORD
//   6 two or more of letter, digit, "_", "'", "+", "-", blank, first and last not blank     TEXT
//   7 one blank, tab, vertical tab, form feed or carriage return: skipped
//   8 "//" non-newline bytes, newline: end of line
//   9 newline: end of line
//  10 any other byte: a token of its own code
// Bytes 128 to 255 count as letters: third-party definitions carry accented descriptions.
// "//" up to the end of the text without a newline is a comment too, although it ends no line: community
// packs end their files with such a copyright line.
// End of line counts a line and, while an assignment is open, supplies the forgotten ";".
// A token has no length limit: a comment line or a value may be as long as its file, and no input ends the
// scan with an error. Bytes the grammar does not accept become tokens for the parser to reject.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace prospectra {

enum TDFToken : int {
    TDFEnd = 0,
    TDFWord = 258,
    TDFText = 259,
    TDFSection = 260,
    TDFNumber = 261,
};

// The semantic value of a token: text for WORD, TEXT and SECTION, the number for NUMBER.
struct TDFValue {
    std::string text;
    double number = 0.0;
};

class TDFLexer {
public:
    // Scans a definition file's bytes up to their first zero byte. The bytes must outlive the lexer.
    explicit TDFLexer(std::string_view text);
    TDFLexer(const TDFLexer &) = delete;
    TDFLexer &operator=(const TDFLexer &) = delete;

    // The next token's code; fills `value` with a copy of the text of a WORD, TEXT or SECTION, or with the
    // number of a NUMBER. 0 at the end of the text.
    int nextToken(TDFValue &value);
    // The same without the copy: the parser reads text() and number() instead.
    int nextToken();
    // Newlines consumed so far, plus one: the line on which scanning stands.
    int32_t lineNumber() const { return m_line; }
    // The ";" supplied so far at the end of a line that left an assignment open: the console's debug mode
    // warns of each one.
    int32_t suppliedSemicolons() const { return m_supplied; }
    // The bytes of the token last returned, valid until the next call.
    std::string_view tokenText() const { return m_token; }
    // The last token's text as a value: a SECTION's without its brackets. Valid until the next call.
    std::string_view text() const { return m_code == TDFSection ? m_token.substr(1, m_token.size() - 2) : m_token; }
    // The last NUMBER's value, worked out when asked for: most numbers are never looked at.
    double number() const;

private:
    static constexpr int scanAgain = -2;

    int quickToken(const unsigned char *at, std::size_t inReach);
    int scanOne(const unsigned char *match, std::size_t inReach);
    int token(int code, std::size_t length);
    int assignmentSign(int c);
    bool endOfLine(std::size_t length);

    const char *m_bytes;
    std::size_t m_end;     // the text's length, or where its first zero byte was met
    std::size_t m_pos = 0; // start of the next match
    int32_t m_line = 1;
    int32_t m_supplied = 0;
    bool m_assignmentOpen = false;
    std::size_t m_noCloseBracketBefore = 0; // position up to which no "]" closes a section on this line
    std::string_view m_token;
    int m_code = TDFEnd;
};

} // namespace prospectra
