/*
 * Parses JSON text into a tree of JsonValue nodes and looks values up in it. JsonReader goes
 * through the text once with a single position that its methods move forward: read chooses the
 * kind by the first character, and members and items call it again for nested values. A failure at
 * any depth is passed up as false and becomes an empty result, so a caller gets no half-read tree.
 * Numbers are checked during parsing but kept as text until JsonValue::number converts them.
 */
#include "batch/JsonValue.h"

#include <charconv>

namespace prospectra {

namespace {

// Reads JSON as this program writes it. A "\u00XX" escape stands for the byte XX: the writer escapes so
// every byte that is not part of well-formed UTF-8, and writes every character of that range as it is.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        if (!read(value, 0))
            return std::nullopt;
        blanks();
        // Blanks may follow the value but nothing else, so "1 2" fails as a whole.
        return m_at == m_text.size() ? std::optional(std::move(value)) : std::nullopt;
    }

private:
    // Deeper than this is no state of ours, and would only spend the stack.
    static constexpr int kDeepest = 16;

    void blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' ||
                                        m_text[m_at] == '\t'))
            ++m_at;
    }
    // Blanks are skipped even when the character does not match, so after false the position may
    // have moved, but only past blanks.
    bool take(char c) {
        blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A word cut off by the end of the text just compares unequal. What follows is not looked at:
    // "nullx" passes here and fails at the next take, or at the end check in document.
    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    bool read(JsonValue &value, int depth) {
        blanks();
        // The outermost value has depth 0, so 17 levels, 0 to 16, are accepted and the next one
        // fails.
        if (m_at >= m_text.size() || depth > kDeepest)
            return false;
        const size_t start = m_at;
        const char c = m_text[m_at];
        bool good = false;
        if (c == '{') {
            value.kind = JsonValue::Kind::Object;
            good = members(value, depth);
        } else if (c == '[') {
            value.kind = JsonValue::Kind::Array;
            good = items(value, depth);
        } else if (c == '"') {
            value.kind = JsonValue::Kind::String;
            good = string(value.text);
        } else if (c == 'n') {
            // The kind is left at its default, which works because every value passed to read is
            // freshly made.
            good = word("null");
        } else if (c == 't' || c == 'f') {
            value.kind = JsonValue::Kind::Boolean;
            good = word(c == 't' ? "true" : "false");
        } else {
            value.kind = JsonValue::Kind::Number;
            good = number();
        }
        // The start was taken after the blanks, so raw runs from the value's first character to
        // its last, including everything nested in an object or array.
        value.raw = m_text.substr(start, m_at - start);
        // A string already has its unescaped text, which raw, with its quotes and escapes, must
        // not overwrite.
        if (value.kind == JsonValue::Kind::Number || value.kind == JsonValue::Kind::Boolean)
            value.text = std::string(value.raw);
        return good;
    }
    // Starts on the opening brace. A comma must be followed by another key, so a trailing comma
    // fails. Repeated keys are all kept in the order of the text.
    bool members(JsonValue &value, int depth) {
        ++m_at;
        if (take('}'))
            return true;
        do {
            std::string key;
            JsonValue member;
            blanks();
            if (!string(key) || !take(':') || !read(member, depth + 1))
                return false;
            value.members.emplace_back(std::move(key), std::move(member));
        } while (take(','));
        return take('}');
    }
    bool items(JsonValue &value, int depth) {
        ++m_at;
        if (take(']'))
            return true;
        do {
            // The reference to the new element stays valid during the nested read, since that read
            // appends to the element's own lists and not to this one.
            if (!read(value.items.emplace_back(), depth + 1))
                return false;
        } while (take(','));
        return take(']');
    }
    bool number() {
        const size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        // The run is gathered loosely and from_chars then has to use up all of it: "1.5e3" passes,
        // while "1-2" stops after the 1 and fails. Any character that starts no other kind of
        // value also ends up here, with an empty run, and fails.
        while (m_at < m_text.size() && std::string_view("0123456789.eE+-").find(m_text[m_at]) != std::string_view::npos)
            ++m_at;
        double ignored = 0;
        const auto [end, error] = std::from_chars(m_text.data() + start, m_text.data() + m_at, ignored);
        return m_at > start && error == std::errc() && end == m_text.data() + m_at;
    }
    bool hex4(unsigned &code) {
        if (m_text.size() - m_at < 4)
            return false;
        const auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, code, 16);
        // All four characters must be digits: "00G1" stops at the G and is refused.
        if (error != std::errc() || end != m_text.data() + m_at + 4)
            return false;
        m_at += 4;
        return true;
    }
    bool string(std::string &out) {
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return false;
        for (++m_at; m_at < m_text.size();) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            // JSON wants control characters escaped. Without the cast, bytes from 0x80 up would be
            // negative where char is signed, and would be refused too.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const char escape = m_text[m_at++];
            // The two strings pair up by position: "n" is at index 5 of the first, and the newline
            // is at index 5 of the second.
            const std::string_view plain = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            if (const size_t k = plain.find(escape); k != std::string_view::npos) {
                out += meant[k];
                continue;
            }
            unsigned code = 0;
            if (escape != 'u' || !hex4(code))
                return false;
            if (code < 0x100) {
                out += char(code);
            } else if (code >= 0xD800 && code < 0xE000) {
                return false; // never written: characters beyond the first plane are written as they are
            } else {
                // Up to 0x7FF two bytes are enough, above that it takes three: 0x20AC becomes E2
                // 82 AC.
                if (code < 0x800) {
                    out += char(0xC0 | code >> 6);
                } else {
                    out += char(0xE0 | code >> 12);
                    out += char(0x80 | (code >> 6 & 0x3F));
                }
                out += char(0x80 | (code & 0x3F));
            }
        }
        return false;
    }

    std::string_view m_text;
    size_t m_at = 0;
};


} // namespace

// Searches in order, so the first of several equal keys wins. The pointer leads into this value's
// own members and is good only while they stay unchanged.
const JsonValue *JsonValue::member(std::string_view key) const {
    for (const auto &[name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

// The kind decides and not the text, so the string "12" gives no number.
std::optional<double> JsonValue::number() const {
    double value = 0;
    if (kind != Kind::Number)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional<double>(value) : std::nullopt;
}

std::optional<JsonValue> parseJson(std::string_view text) { return JsonReader(text).document(); }

} // namespace prospectra
