#include "maps/OtaFile.h"
#include "maps/MapFactTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/AsciiCase.h"
#include "tdf/TDFLexer.h"

namespace prospectra {

namespace {

using prospectra::sameIgnoringAsciiCase;

constexpr int kPixelsPerCell = 16;
// Sections nest four deep in a map's .ota (header, schema, specials, special); the bound keeps a
// hostile file from recursing without end.
constexpr int kMaxDepth = 16;

// A map's .ota is a page of short lines: a text with a line of 16 KiB or more is something else under the
// map's name, and is read as foreign rather than searched for facts.
constexpr size_t kLongestLine = 16384;

bool linesFitAnOta(std::string_view text) {
    size_t lineStart = 0;
    for (;;) {
        const size_t newline = text.find('\n', lineStart);
        const size_t lineEnd = newline == std::string_view::npos ? text.size() : newline;
        // A comment's token takes its newline along.
        if (lineEnd - lineStart + 1 >= kLongestLine)
            return false;
        if (newline == std::string_view::npos)
            return true;
        lineStart = newline + 1;
    }
}

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<Section> children;

    const Section *child(std::string_view wanted) const {
        for (const Section &section : children)
            if (sameIgnoringAsciiCase(section.name, wanted))
                return &section;
        return nullptr;
    }
    // The first field of the name; a later one of the same name is a slip of whoever wrote the file.
    std::optional<std::string> field(std::string_view wanted) const {
        for (const auto &[name, value] : fields)
            if (sameIgnoringAsciiCase(name, wanted))
                return value;
        return std::nullopt;
    }
};

// Fields and sections up to the closing brace (or the end of the text at the top). A field's value is the
// text from its first token to its last, up to the ";" that the scanner supplies at a line's end when the
// file forgot it. A value may hold what scans as a section name: "missionname=[V] Burnt Island;". False for
// a text that breaks the grammar, which then tells nothing of the map.
bool readBody(TDFLexer &lexer, Section &into, int depth) {
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        const int token = lexer.nextToken();
        if (token == TDFEnd)
            return depth == 0;
        if (token == '}')
            return depth > 0;
        if (token == ';')
            continue;
        if (token == TDFSection) {
            Section section;
            section.name = std::string(lexer.text());
            if (lexer.nextToken() != '{' || !readBody(lexer, section, depth + 1))
                return false;
            into.children.push_back(std::move(section));
            continue;
        }
        if (token != TDFWord && token != TDFText && token != TDFNumber)
            return false;
        std::string name(lexer.text());
        if (lexer.nextToken() != '=')
            return false;
        const char *first = nullptr;
        const char *last = nullptr;
        for (int part = lexer.nextToken(); part != ';'; part = lexer.nextToken()) {
            if (part == TDFEnd || part == '}' || part == '{')
                return false;
            const std::string_view bytes = lexer.tokenText();
            if (!first)
                first = bytes.data();
            last = bytes.data() + bytes.size();
        }
        into.fields.emplace_back(std::move(name), first ? std::string(first, last) : std::string());
    }
}

std::optional<Section> readFile(std::string_view ota) {
    if (!linesFitAnOta(ota))
        return std::nullopt;
    Section file;
    TDFLexer lexer(ota);
    if (!readBody(lexer, file, 0))
        return std::nullopt;
    return file;
}

const Section *findSection(const Section &in, std::string_view wanted) {
    for (const Section &section : in.children) {
        if (sameIgnoringAsciiCase(section.name, wanted))
            return &section;
        if (const Section *found = findSection(section, wanted))
            return found;
    }
    return nullptr;
}

// 1 to 10 for "StartPos1" ... "StartPos10" in any case, otherwise 0.
int startNumber(std::string_view what) {
    constexpr std::string_view prefix = "startpos";
    if (what.size() <= prefix.size() || !sameIgnoringAsciiCase(what.substr(0, prefix.size()), prefix))
        return 0;
    const std::string_view digits = what.substr(prefix.size());
    if (digits.front() == '0' || digits.size() > 2)
        return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= 10 ? number : 0;
}

std::optional<int32_t> cellOf(const std::optional<std::string> &pixels) {
    if (!pixels || pixels->empty())
        return std::nullopt;
    std::string_view text = *pixels;
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value >= double(kPixelsPerCell) * 1e6)
        return std::nullopt;
    return int32_t(value / kPixelsPerCell);
}

std::optional<std::string> fact(const Section &header, std::string_view name) {
    std::optional<std::string> value = header.field(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

} // namespace

MapFacts readMapFacts(std::string_view ota) {
    const std::optional<Section> file = readFile(ota);
    const Section *header = file ? findSection(*file, "GlobalHeader") : nullptr;
    if (!header)
        return {};
    MapFacts facts;
    for (const MapFactField &field : mapFactFields())
        facts.*field.member = fact(*header, field.otaKey);
    return facts;
}

std::vector<MapStart> readStartPositions(std::string_view ota, int32_t width, int32_t height) {
    const std::optional<Section> file = readFile(ota);
    const Section *schema = file ? findSection(*file, "Schema 0") : nullptr;
    const Section *specials = schema ? schema->child("specials") : nullptr;
    if (!specials)
        return {};
    std::vector<MapStart> starts;
    for (const Section &special : specials->children) {
        const std::optional<std::string> what = special.field("specialwhat");
        const int number = what ? startNumber(*what) : 0;
        if (number == 0)
            continue;
        const std::optional<int32_t> x = cellOf(special.field("XPos"));
        const std::optional<int32_t> z = cellOf(special.field("ZPos"));
        if (!x || !z || *x >= width || *z >= height)
            return {};
        const bool known =
            std::any_of(starts.begin(), starts.end(), [&](const MapStart &s) { return s.number == number; });
        if (!known)
            starts.push_back({number, *x, *z});
    }
    std::sort(starts.begin(), starts.end(), [](const MapStart &a, const MapStart &b) { return a.number < b.number; });
    return starts;
}

} // namespace prospectra
