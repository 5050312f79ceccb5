#include "batch/JsonValue.h"

#include <charconv>

namespace prospectra {

namespace {

constexpr int kDeepest = 64;

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        if (!read(value, 0))
            return std::nullopt;
        skipBlanks();
        return m_at == m_text.size() ? std::optional<JsonValue>(std::move(value)) : std::nullopt;
    }

private:
    void skipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' ||
                                        m_text[m_at] == '\r'))
            ++m_at;
    }

    bool take(char c) {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    bool read(JsonValue &value, int depth) {
        if (depth > kDeepest)
            return false;
        skipBlanks();
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at]) {
        case '{': return object(value, depth);
        case '[': return array(value, depth);
        case '"': value.kind = JsonValue::Kind::String; return string(value.string);
        case 't': value.kind = JsonValue::Kind::Boolean; value.boolean = true; return word("true");
        case 'f': value.kind = JsonValue::Kind::Boolean; return word("false");
        case 'n': return word("null");
        default: value.kind = JsonValue::Kind::Number; return number(value.number);
        }
    }

    bool object(JsonValue &value, int depth) {
        value.kind = JsonValue::Kind::Object;
        ++m_at;
        if (take('}'))
            return true;
        do {
            std::string name;
            JsonValue member;
            skipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !string(name) || !take(':') ||
                !read(member, depth + 1))
                return false;
            value.members.emplace_back(std::move(name), std::move(member));
        } while (take(','));
        return take('}');
    }

    bool array(JsonValue &value, int depth) {
        value.kind = JsonValue::Kind::Array;
        ++m_at;
        if (take(']'))
            return true;
        do {
            value.items.emplace_back();
            if (!read(value.items.back(), depth + 1))
                return false;
        } while (take(','));
        return take(']');
    }

    bool hex4(char32_t &code) {
        if (m_text.size() - m_at < 4)
            return false;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, value, 16);
        if (error != std::errc() || end != m_text.data() + m_at + 4)
            return false;
        m_at += 4;
        code = value;
        return true;
    }

    static void appendUtf8(std::string &out, char32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    bool escape(std::string &out) {
        if (m_at >= m_text.size())
            return false;
        const char c = m_text[m_at++];
        switch (c) {
        case '"': case '\\': case '/': out += c; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        char32_t code = 0;
        if (!hex4(code))
            return false;
        // A surrogate pair is one character; a lone surrogate is none.
        if (code >= 0xD800 && code < 0xDC00) {
            char32_t low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        appendUtf8(out, code);
        return true;
    }

    bool string(std::string &out) {
        ++m_at; // the opening quote
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\')
                out += c;
            else if (!escape(out))
                return false;
        }
        return false;
    }

    // JSON's own form: no "+", no leading zeros, digits on both sides of a point.
    bool number(double &out) {
        const size_t start = m_at;
        const auto digits = [&] {
            const size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                ++m_at;
            return m_at - from;
        };
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        const size_t wholeStart = m_at;
        const size_t whole = digits();
        if (whole == 0 || (whole > 1 && m_text[wholeStart] == '0'))
            return false;
        if (m_at < m_text.size() && m_text[m_at] == '.' && (++m_at, digits() == 0))
            return false;
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (digits() == 0)
                return false;
        }
        const auto [end, error] = std::from_chars(m_text.data() + start, m_text.data() + m_at, out);
        return error == std::errc() && end == m_text.data() + m_at;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

} // namespace

const JsonValue *JsonValue::member(std::string_view name) const {
    const JsonValue *found = nullptr;
    for (const auto &[key, value] : members)
        if (key == name)
            found = &value;
    return found;
}

std::optional<JsonValue> parseJson(std::string_view text) { return JsonReader(text).document(); }

} // namespace prospectra
