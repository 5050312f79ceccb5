#include "batch/BatchState.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace {

constexpr std::string_view kHeader = "prospectra-batch state 1";

// Fields are separated by tabs and records by newlines, so those (and the escape's own '%') are written
// %XX; everything else stays as it is, so that the file reads well.
std::string escaped(const std::string &text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || byte < 0x20 || byte == 0x7F) {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size())
            return std::nullopt;
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3)
            return std::nullopt;
        out += char(value);
        i += 2;
    }
    return out;
}

// Reads the fields of one line in order; any field missing or malformed spoils the whole line.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) {
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            m_fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
    }

    bool text(std::string &value) {
        if (m_next >= m_fields.size())
            return fail();
        std::optional<std::string> plain = unescaped(m_fields[m_next++]);
        if (!plain)
            return fail();
        value = std::move(*plain);
        return true;
    }
    bool fact(std::optional<std::string> &value) {
        std::string plain;
        if (!text(plain))
            return false;
        value = plain.empty() ? std::nullopt : std::optional(plain);
        return true;
    }
    template <typename Number> bool number(Number &value) {
        if (m_next >= m_fields.size())
            return fail();
        const std::string_view field = m_fields[m_next++];
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        return error == std::errc() && end == field.data() + field.size() ? true : fail();
    }
    bool whole() const { return m_good && m_next == m_fields.size(); }

private:
    bool fail() { return m_good = false; }

    std::vector<std::string_view> m_fields;
    size_t m_next = 0;
    bool m_good = true;
};

// More would be no survey of this program's.
constexpr size_t kMostSurveys = 64;

std::string mapLine(const MapRecord &map) {
    std::string line = "map";
    const auto add = [&line](const std::string &field) { line += "\t" + escaped(field); };
    const auto addNumber = [&line](auto number) { line += "\t" + std::to_string(number); };
    addNumber(map.number);
    add(map.name);
    add(map.source);
    add(map.sourcePath);
    addNumber(map.stamp.size);
    addNumber(map.stamp.modified);
    addNumber(map.width);
    addNumber(map.height);
    add(map.tga);
    add(map.png);
    add(map.thumbnail);
    for (const FactField &field : kFactFields)
        add((map.facts.*field.member).value_or(""));
    addNumber(map.startCount);
    addNumber(map.surveys.size());
    for (const SurveyFigures &survey : map.surveys) {
        addNumber(survey.cells);
        addNumber(survey.total);
        add(survey.fairness);
        add(survey.totalsJson);
    }
    add(map.error);
    return line + "\n";
}

std::optional<MapRecord> parseMapLine(std::string_view line) {
    FieldReader fields(line);
    MapRecord map;
    std::string kind;
    size_t surveys = 0;
    bool good = fields.text(kind) && kind == "map" && fields.number(map.number) && map.number > 0 &&
                fields.text(map.name) && fields.text(map.source) && fields.text(map.sourcePath) &&
                fields.number(map.stamp.size) && fields.number(map.stamp.modified) && fields.number(map.width) &&
                fields.number(map.height) && fields.text(map.tga) && fields.text(map.png) &&
                fields.text(map.thumbnail);
    for (const FactField &field : kFactFields)
        good = good && fields.fact(map.facts.*field.member);
    good = good && fields.number(map.startCount) && fields.number(surveys) && surveys <= kMostSurveys;
    for (size_t i = 0; good && i < surveys; ++i) {
        SurveyFigures &survey = map.surveys.emplace_back();
        good = fields.number(survey.cells) && fields.number(survey.total) && fields.text(survey.fairness) &&
               fields.text(survey.totalsJson);
    }
    good = good && fields.text(map.error) && fields.whole();
    return good ? std::optional(std::move(map)) : std::nullopt;
}

} // namespace

std::string stateText(const BatchState &state) {
    std::string text = std::string(kHeader) + "\n";
    text += "settings\t" + escaped(state.settings) + "\n";
    text += "definitions\t" + escaped(state.definitions) + "\n";
    text += "next\t" + std::to_string(state.nextNumber) + "\n";
    for (const MapRecord &map : state.maps)
        text += mapLine(map);
    return text + "end\n";
}

std::optional<BatchState> parseState(const std::string &text) {
    // A state cut short (a full disk) lacks its last line.
    if (!text.ends_with("\nend\n"))
        return std::nullopt;
    std::istringstream lines(text);
    std::string line;
    BatchState state;
    const auto field = [&](const char *name, std::string &value) {
        if (!std::getline(lines, line))
            return false;
        FieldReader fields(line);
        std::string kind;
        return fields.text(kind) && kind == name && fields.text(value) && fields.whole();
    };
    if (!std::getline(lines, line) || line != kHeader || !field("settings", state.settings) ||
        !field("definitions", state.definitions))
        return std::nullopt;
    std::string next;
    if (!field("next", next))
        return std::nullopt;
    const auto [end, error] = std::from_chars(next.data(), next.data() + next.size(), state.nextNumber);
    if (error != std::errc() || end != next.data() + next.size() || state.nextNumber < 1)
        return std::nullopt;
    while (std::getline(lines, line)) {
        if (line == "end")
            return lines.peek() == EOF ? std::optional(std::move(state)) : std::nullopt;
        std::optional<MapRecord> map = parseMapLine(line);
        if (!map || map->number >= state.nextNumber)
            return std::nullopt;
        state.maps.push_back(std::move(*map));
    }
    return std::nullopt;
}
