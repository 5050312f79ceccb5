#include "tdf/TDFLexer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

namespace {

std::atomic<bool> fatalErrorsThrow{false};

bool isDigit(int c) { return c >= '0' && c <= '9'; }

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128; }

bool isWordByte(int c) { return isLetter(c) || isDigit(c) || c == '_'; }

bool isTextByte(int c) { return isWordByte(c) || c == '\'' || c == '+' || c == '-' || c == ' '; }

bool isSkipped(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

TDFLexer::TDFLexer(std::istream *input, bool debug) : m_input(input ? input : &std::cin), m_debug(debug) {}

TDFLexer::~TDFLexer() = default;

void TDFLexer::setFatalErrorsThrow(bool enable) { fatalErrorsThrow = enable; }

long TDFLexer::readInput(char *buffer, std::size_t maximum) {
    m_input->read(buffer, static_cast<std::streamsize>(maximum));
    const std::streamsize count = m_input->gcount();
    if (m_input->bad())
        return -1;
    return static_cast<long>(count);
}

void TDFLexer::fatalError(const char *message) {
    if (fatalErrorsThrow)
        throw TDFLexerFatal(message);
    std::cerr << message << '\n' << std::flush;
    // exit, not _exit: temporary extraction files are removed by atexit handlers.
    std::exit(1);
}

// Moves the unscanned bytes to the front and reads more behind them; false at the end of the text.
bool TDFLexer::refill() {
    if (m_atEnd)
        return false;
    if (m_pos > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, m_end - m_pos);
        m_base += m_pos;
        m_end -= m_pos;
        m_pos = 0;
    }
    if (m_end == bufferSize)
        fatalError("fatal error - scanner input buffer overflow");
    const long count = readInput(m_buffer.get() + m_end, bufferSize - m_end);
    if (count < 0)
        fatalError("YY_INPUT() in flex scanner failed");
    if (count == 0) {
        m_atEnd = true;
        return false;
    }
    m_end += static_cast<std::size_t>(count);
    return true;
}

// The byte `offset` places after the start of the current match, or -1 past the end of the text.
int TDFLexer::peek(std::size_t offset) {
    while (m_pos + offset >= m_end) {
        if (!refill())
            return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_pos + offset]);
}

std::size_t TDFLexer::matchNumber() {
    const int first = peek(0);
    const std::size_t start = (first == '+' || first == '-') ? 1 : 0;
    std::size_t end = start;
    while (isDigit(peek(end)))
        ++end;
    std::size_t length = end > start ? end : 0;
    if (peek(end) == '.') {
        std::size_t fraction = end + 1;
        while (isDigit(peek(fraction)))
            ++fraction;
        if (fraction > end + 1)
            length = fraction;
    }
    return length;
}

// Greedy to the last "]" of the line. A line without one is remembered so that a run of "[" stays linear.
std::size_t TDFLexer::matchSection() {
    if (peek(0) != '[' || m_base + m_pos < m_noCloseBracketBefore)
        return 0;
    std::size_t lastClose = 0;
    std::size_t i = 1;
    for (int c = peek(i); c != '\n' && c != -1; c = peek(++i)) {
        if (c == ']')
            lastClose = i;
    }
    if (lastClose == 0) {
        m_noCloseBracketBefore = m_base + m_pos + i;
        return 0;
    }
    return lastClose + 1;
}

std::size_t TDFLexer::matchWord() {
    std::size_t i = 0;
    while (isWordByte(peek(i)))
        ++i;
    return i;
}

// Trailing blanks are not part of a TEXT; the caller has already skipped leading ones.
std::size_t TDFLexer::matchText() {
    std::size_t length = 0;
    for (std::size_t i = 0;; ++i) {
        const int c = peek(i);
        if (!isTextByte(c))
            break;
        if (c != ' ')
            length = i + 1;
    }
    return length >= 2 ? length : 0;
}

// From "//" to the newline, which is included; or to the end of the text when no newline comes.
std::size_t TDFLexer::matchComment(bool &closedByNewline) {
    std::size_t i = 2;
    int c = peek(i);
    while (c != '\n' && c != -1)
        c = peek(++i);
    closedByNewline = c == '\n';
    return closedByNewline ? i + 1 : i;
}

int TDFLexer::token(int code, std::size_t length) {
    m_token = std::string_view(m_buffer.get() + m_pos, length);
    m_pos += length;
    return code;
}

// Counts the line; true when a forgotten ";" is to be supplied.
bool TDFLexer::endOfLine(std::size_t length) {
    token(';', length);
    ++m_line;
    if (!m_assignmentOpen)
        return false;
    m_assignmentOpen = false;
    if (m_debug)
        std::cout << "Lexer warning: missing semicolon" << std::endl;
    return true;
}

int TDFLexer::nextToken(TDFValue &value) {
    if (!m_buffer) {
        try {
            m_buffer.reset(new char[bufferSize]);
        } catch (const std::bad_alloc &) {
            fatalError("out of dynamic memory in YY_TDFLexer_CREATE_BUFFER()");
        }
    }
    for (;;) {
        const int c = peek(0);
        if (c == -1) {
            m_token = {};
            return TDFEnd;
        }
        if (c == '=') {
            m_assignmentOpen = true;
            return token('=', 1);
        }
        if (c == ';') {
            m_assignmentOpen = false;
            return token(';', 1);
        }
        if (c == '\n') {
            if (endOfLine(1))
                return ';';
            continue;
        }
        if (isSkipped(c)) {
            ++m_pos;
            continue;
        }
        if (c == '/' && peek(1) == '/') {
            bool closedByNewline = false;
            const std::size_t length = matchComment(closedByNewline);
            if (!closedByNewline) {
                m_pos += length; // a comment that ends the text ends no line
                continue;
            }
            if (endOfLine(length))
                return ';';
            continue;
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
        consider(matchNumber(), TDFNumber);
        consider(matchSection(), TDFSection);
        consider(matchWord(), TDFWord);
        consider(matchText(), TDFText);
        if (best == 0)
            return token(c, 1);

        token(code, best);
        if (code == TDFNumber)
            value.number = std::strtod(std::string(m_token).c_str(), nullptr);
        else if (code == TDFSection)
            value.text.assign(m_token.substr(1, m_token.size() - 2));
        else
            value.text.assign(m_token);
        return code;
    }
}
