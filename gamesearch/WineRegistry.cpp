#include "gamesearch/WineRegistry.h"

#include "base/AsciiCase.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace prospectra {

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

void appendUtf8(std::string &out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | codePoint >> 6);
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | codePoint >> 12);
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | codePoint >> 18);
        out += char(0x80 | (codePoint >> 12 & 0x3F));
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Wine writes names and strings as UTF-16 code units: ASCII as it stands, everything else as \x and up to
// four hexadecimal digits (fewer when no hex digit follows), control characters as C or octal escapes, and
// a backslash before a backslash or the delimiter. The result is UTF-8.
class Unescaper {
public:
    // The text read goes to out, a buffer the caller keeps from line to line.
    Unescaper(std::string_view line, std::string &out) : m_line(line), m_out(out) {}

    size_t position() const { return m_at; }
    void skip(size_t count) { m_at += count; }

    // The text from the current position up to the unescaped delimiter, which is consumed too, into the
    // caller's buffer. False on a missing delimiter, a broken escape, an unpaired surrogate, or a NUL, which
    // would cut a path short; false too, as soon as stillPossible(text so far) says that no text with that
    // start is of interest, which spares reading the rest of the many lines that are none of ours.
    template <typename StillPossible>
    bool until(char delimiter, StillPossible stillPossible)
    {
        m_out.clear();
        m_highSurrogate = 0;
        while (m_at < m_line.size()) {
            // Text without escapes goes over as one run. Wine writes only ASCII; a file edited by hand in
            // UTF-8 keeps its bytes.
            size_t run = m_at;
            while (run < m_line.size() && m_line[run] != delimiter && m_line[run] != '\\' && m_line[run] != '\0')
                ++run;
            if (run > m_at) {
                if (m_highSurrogate) // a surrogate's pair must follow at once
                    return false;
                m_out.append(m_line.substr(m_at, run - m_at));
                m_at = run;
                if (!stillPossible(std::string_view(m_out)))
                    return false;
                continue;
            }
            char c = m_line[m_at++];
            if (c == delimiter)
                return !m_highSurrogate;
            if (c == '\0' || !escape() || !stillPossible(std::string_view(m_out)))
                return false;
        }
        return false;
    }
    bool until(char delimiter)
    {
        return until(delimiter, [](std::string_view) { return true; });
    }

private:
    bool escape()
    {
        if (m_at >= m_line.size())
            return false;
        char c = m_line[m_at++];
        switch (c) {
        case 'a': return codeUnit('\a');
        case 'b': return codeUnit('\b');
        case 'e': return codeUnit(0x1B);
        case 'f': return codeUnit('\f');
        case 'n': return codeUnit('\n');
        case 'r': return codeUnit('\r');
        case 't': return codeUnit('\t');
        case 'v': return codeUnit('\v');
        case 'x': return number(16, 4, 0);
        default:
            if (c >= '0' && c <= '7')
                return number(8, 2, uint32_t(c - '0'));
            if (uint8_t(c) >= 0x80)
                return false;
            return codeUnit(uint8_t(c)); // \\, \", \[ and \] stand for themselves
        }
    }

    // Up to maxDigits more digits of the given base; a hexadecimal escape needs at least one.
    bool number(uint32_t base, int maxDigits, uint32_t value)
    {
        int digits = 0;
        while (digits < maxDigits && m_at < m_line.size()) {
            int d = hexDigit(m_line[m_at]);
            if (d < 0 || uint32_t(d) >= base)
                break;
            value = value * base + uint32_t(d);
            ++m_at;
            ++digits;
        }
        if (base == 16 && digits == 0)
            return false;
        return codeUnit(value & 0xFFFF);
    }

    bool codeUnit(uint32_t unit)
    {
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (m_highSurrogate) {
            if (!low)
                return false;
            appendUtf8(m_out, 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            m_highSurrogate = 0;
            return true;
        }
        if (high) {
            m_highSurrogate = unit;
            return true;
        }
        if (low || unit == 0)
            return false;
        appendUtf8(m_out, unit);
        return true;
    }

    std::string_view m_line;
    size_t m_at = 0;
    std::string &m_out;
    uint32_t m_highSurrogate = 0;
};

} // namespace

WineRegistryReader::WineRegistryReader(std::vector<std::string> keys, std::string name)
    : m_name(std::move(name)), m_undecided(keys.size())
{
    for (std::string &key : keys)
        m_keys.push_back(Key{std::move(key), State::unseen, std::nullopt});
}

bool WineRegistryReader::feed(std::string_view bytes)
{
    while (!m_done && !bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (end == std::string_view::npos || !m_partial.empty()) {
            m_partial.append(piece.substr(0, kMaxLineBytes - std::min(kMaxLineBytes, m_partial.size())));
            if (end == std::string_view::npos)
                break;
            readLine(m_partial);
            m_partial.clear();
        } else {
            // Most lines lie whole within one piece and are read where they are.
            readLine(piece.substr(0, kMaxLineBytes));
        }
        bytes.remove_prefix(end + 1);
    }
    return !m_done;
}

void WineRegistryReader::finish()
{
    if (!m_done && !m_partial.empty())
        readLine(m_partial);
    m_partial.clear();
    m_done = true;
}

void WineRegistryReader::leaveKey()
{
    // Wine writes each key once: a key left without the value has none.
    if (m_current && m_current->state == State::reading) {
        m_current->state = State::decided;
        --m_undecided;
    }
    m_current = nullptr;
}

void WineRegistryReader::readLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') // a file that passed through an editor
        line.remove_suffix(1);
    if (!m_headerSeen) {
        m_headerSeen = true;
        m_done = line != kHeader;
        return;
    }
    // Sections: `[Key\\Path] timestamp`; values: `"Name"=...`; comments, #time= and the like, the
    // continuation lines of long binary values and the default value `@=` are none of ours.
    if (line.starts_with('[')) {
        leaveKey();
        auto startsAnUnseenKey = [this](std::string_view start) {
            for (const Key &key : m_keys)
                if (key.state == State::unseen && key.path.size() >= start.size() &&
                    prospectra::sameIgnoringAsciiCase(std::string_view(key.path).substr(0, start.size()), start))
                    return true;
            return false;
        };
        Unescaper reader(line, m_text);
        reader.skip(1);
        if (reader.until(']', startsAnUnseenKey))
            for (Key &key : m_keys)
                if (key.state == State::unseen && prospectra::sameIgnoringAsciiCase(m_text, key.path)) {
                    key.state = State::reading;
                    m_current = &key;
                    break;
                }
    } else if (m_current && line.starts_with('"')) {
        Unescaper reader(line, m_text);
        reader.skip(1);
        if (!reader.until('"') || !prospectra::sameIgnoringAsciiCase(m_text, m_name))
            return;
        // A plain string is `"Name"="text"`; `str(2):"..."`, `dword:`, `hex:` are other kinds of value.
        if (line.substr(reader.position(), 2) == "=\"") {
            reader.skip(2);
            if (reader.until('"'))
                m_current->value = m_text;
        }
        m_current->state = State::decided;
        --m_undecided;
        m_current = nullptr;
    }
    if (m_undecided == 0)
        m_done = true;
}

std::optional<std::string> wineRegistryString(std::string_view text, std::string_view key, std::string_view name)
{
    WineRegistryReader reader({std::string(key)}, std::string(name));
    reader.feed(text);
    reader.finish();
    return reader.value(0);
}

} // namespace prospectra
