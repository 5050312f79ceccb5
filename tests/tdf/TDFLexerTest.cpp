#include "tdf/TDFLexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

using namespace prospectra;

namespace {

// Tokens written compactly: W(word) T(text) S(section) N(number), ";" and other bytes as themselves,
// separated by blanks; a token's line (after scanning it) follows an "@" when it is not line 1.
std::string describe(int code, const TDFValue &value) {
    std::ostringstream out;
    switch (code) {
    case TDFWord: out << "W(" << value.text << ")"; break;
    case TDFText: out << "T(" << value.text << ")"; break;
    case TDFSection: out << "S(" << value.text << ")"; break;
    case TDFNumber: out << "N(" << value.number << ")"; break;
    default: out << static_cast<char>(code); break;
    }
    return out.str();
}

struct Scan {
    std::string tokens;
    int32_t finalLine = 0;
};

Scan scan(const std::string &text) {
    TDFLexer lexer{std::string_view(text)};
    Scan result;
    TDFValue value;
    for (int code = lexer.nextToken(value); code != TDFEnd; code = lexer.nextToken(value)) {
        if (!result.tokens.empty())
            result.tokens += ' ';
        result.tokens += describe(code, value);
        if (lexer.lineNumber() != 1)
            result.tokens += "@" + std::to_string(lexer.lineNumber());
    }
    result.finalLine = lexer.lineNumber();
    return result;
}

struct LexCase {
    const char *text;
    const char *tokens;
    int32_t finalLine;
};

void PrintTo(const LexCase &c, std::ostream *out) { *out << c.text; }

class LexerTable : public testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, TokensAndLines) {
    const LexCase &c = GetParam();
    const Scan result = scan(c.text);
    EXPECT_EQ(result.tokens, c.tokens) << "input: " << c.text;
    EXPECT_EQ(result.finalLine, c.finalLine) << "input: " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Rules, LexerTable, testing::Values(
    // supplied semicolons: only while an assignment is open, at the newline or the comment's end
    LexCase{"a=b\n", "W(a) = W(b) ;@2", 2},
    LexCase{"a=b; // note\n", "W(a) = W(b) ;", 2},
    LexCase{"a=\n", "W(a) = ;@2", 2},
    LexCase{"a=1 //c\nb", "W(a) = N(1) ;@2 W(b)@2", 2},
    LexCase{"a=b\r\nc", "W(a) = W(b) ;@2 W(c)@2", 2},
    LexCase{"a=b", "W(a) = W(b)", 1},
    LexCase{" \t\n\r\n\v\f \n", "", 4},
    // numbers: no exponent, no trailing point, sign allowed; ties with WORD and TEXT go to NUMBER
    LexCase{"metal=5.5; energy=-1; x=.5;", "W(metal) = N(5.5) ; W(energy) = N(-1) ; W(x) = N(0.5) ;", 1},
    LexCase{"1.5e3", "N(1.5) W(e3)", 1},
    LexCase{"1.", "N(1) .", 1},
    LexCase{"+.5 -7;12 ", "N(0.5) N(-7) ; N(12)", 1},
    LexCase{"12abc;9_", "W(12abc) ; W(9_)", 1},
    LexCase{"metal=35.9;x=1.2.3;12ab.5 7.x", "W(metal) = N(35.9) ; W(x) = N(1.2) N(0.3) ; W(12ab) N(0.5) N(7) . W(x)", 1},
    LexCase{"+. - .x", "+ . - . W(x)", 1},
    // TEXT: inner blanks, apostrophes, plus and minus; trailing blanks and a tab end it; no dot
    LexCase{"description=Big Rock;", "W(description) = T(Big Rock) ;", 1},
    LexCase{"a-b 'q' 1 2  \tx", "T(a-b 'q' 1 2) W(x)", 1},
    LexCase{"1 2.5", "T(1 2) N(0.5)", 1},
    LexCase{"'", "'", 1},
    // sections: greedy to the last "]" of the line, empty allowed, never across a newline
    LexCase{"[Rock 1]\nx", "S(Rock 1) W(x)@2", 2},
    LexCase{"[a] x [b]", "S(a] x [b)", 1},
    LexCase{"[]", "S()", 1},
    LexCase{"[a\n]", "[ W(a) ]@2", 2},
    LexCase{"[[[ ]", "S([[ )", 1},
    // every other byte is a token of its own
    LexCase{"\"{},.\\/ /", "\" { } , . \\ / /", 1},
    // bytes above 127 are letters
    LexCase{"description=Caf\xe9 Rock;\xfc", "W(description) = T(Caf\xe9 Rock) ; W(\xfc)", 1},
    // a comment that ends the text without a newline is still a comment, and supplies nothing
    LexCase{"//x", "", 1},
    LexCase{"//", "", 1},
    LexCase{"a=1 // c", "W(a) = N(1)", 1},
    LexCase{"x\n// Copyright 1998 \"sWs\"", "W(x)", 2}));

// The console's debug mode warns once per supplied ";": the lexer counts them and prints nothing.
TEST(TDFLexer, CountsSuppliedSemicolonsSilently) {
    const struct {
        const char *text;
        int32_t supplied;
    } cases[] = {
        {"[A]\n{\na=b\nc=d;\ne=\n}\n", 2},
        {"a=b\n", 1},
        {"a=b;\n", 0},
        {"a=b // c\n", 1},
        {"a=b", 0}, // the text ends, no line does
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        TDFLexer lexer{std::string_view(c.text)};
        while (lexer.nextToken() != TDFEnd) {
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
        EXPECT_EQ(lexer.suppliedSemicolons(), c.supplied) << c.text;
    }
}

// A usual input buffer size of scanners of such text: tokens on both sides of its multiples come out whole.
constexpr std::size_t kCommonBuffer = 16384;

TEST(TDFLexer, TokensAcrossBufferSizedStretches) {
    // Tokens a few bytes before and after multiples of that buffer size, and a long word.
    const std::string longWord(12000, 'w');
    const std::string text = std::string(kCommonBuffer - 5, ' ') + "description=Big Rock;\n" +
                             std::string(kCommonBuffer - 30, '\n') + "[Rock 1] " + longWord + ";2.5";
    const Scan result = scan(text);
    EXPECT_TRUE(result.tokens == "W(description) = T(Big Rock) ; S(Rock 1)@16356 W(" + longWord + ")@16356 ;@16356 N(2.5)@16356");
    EXPECT_EQ(result.finalLine, 16356);
}

// No token is too long: every rule reads on to the end of the text, however far that is.
TEST(TDFLexer, TokensAsLongAsTheirFile) {
    const std::size_t mebibyte = 1 << 20;
    const std::string word(mebibyte, 'w');
    const std::string text(mebibyte, 't');
    const std::string textWithBlanks = "a" + std::string(mebibyte, ' ') + "b";
    const std::string digits(mebibyte, '7');
    struct Case {
        const char *what;
        std::string input;
        std::string tokens;
        int32_t finalLine;
    };
    const Case cases[] = {
        {"word in a field", "x=" + word + ";", "W(x) = W(" + word + ") ;", 1},
        {"text in a field", "x=" + textWithBlanks + "\ny=1;", "W(x) = T(" + textWithBlanks + ") ;@2 W(y)@2 =@2 N(1)@2 ;@2", 2},
        {"comment line", "//" + std::string(mebibyte, 'c') + "\n[A]", "S(A)@2", 2},
        {"comment line closing a field", "a=b //" + std::string(mebibyte, 'c') + "\n", "W(a) = W(b) ;@2", 2},
        {"section", "[" + std::string(mebibyte, ']') + "]\n", "S(" + std::string(mebibyte, ']') + ")", 2},
        {"word at the very end", word, "W(" + word + ")", 1},
        {"text at the very end", "a " + text, "T(a " + text + ")", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Scan result = scan(c.input);
        EXPECT_TRUE(result.tokens == c.tokens) << result.tokens.substr(0, 80);
        EXPECT_EQ(result.finalLine, c.finalLine);
    }
    // A number of a million digits is one NUMBER, read as strtod reads it.
    TDFLexer lexer(digits);
    EXPECT_EQ(lexer.nextToken(), TDFNumber);
    EXPECT_EQ(lexer.tokenText().size(), mebibyte);
    EXPECT_EQ(lexer.number(), HUGE_VAL);
    EXPECT_EQ(lexer.nextToken(), TDFEnd);
}

} // namespace
