/*
 * Turns the state of a batch (settings, definitions, the next number to give and the maps) into
 * one JSON text and reads it back. parseState looks at how the text begins: the old header sends
 * it to the tab-separated reader, anything else has to be the JSON that stateText builds. Both
 * readers fill a BatchState through small helpers that report the first thing that doesn't fit,
 * and a single bad map gives up the whole state. The keys that stateText and mapJson write have to
 * match those readMap asks for, so the two sides change together.
 */
#include "batch/BatchState.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <set>
#include <sstream>

#include "batch/JsonValue.h"
#include "maps/MapFactTable.h"
#include "surveycore/Totals.h"

namespace prospectra {

namespace {

// The state before it was JSON: tab-separated lines. Read once, so that the maps keep their numbers; every
// map counts as changed, and the state is written anew as JSON.
constexpr std::string_view kOldHeader = "prospectra-batch state 1";

// Fields were separated by tabs and records by newlines, so those (and the escape's own '%') were
// written %XX.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // An escape needs two characters behind the '%'. In "%41" i + 2 is 2, inside the size of
        // 3; in "%4" it equals the size, and from_chars below would be given a range past the end
        // of the text.
        if (i + 2 >= text.size())
            return std::nullopt;
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops without an error at the first character that is no hex digit: "%4g"
        // gives 4. Only the end pointer shows that both digits were used.
        if (error != std::errc() || end != text.data() + i + 3)
            return std::nullopt;
        out += char(value);
        // Steps over the two digits; the loop's own ++i steps over the '%'.
        i += 2;
    }
    return out;
}

// Reads the fields of one line in order; any field missing or malformed spoils the whole line.
class FieldReader {
public:
    // The fields are views into the line, so the line must outlive the reader. Two tabs in a row
    // enclose an empty field, "a" followed by a tab gives two fields, and an empty line still
    // gives one.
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
    // An absent fact and an empty one read alike here: an empty field gives no value.
    bool fact(std::optional<std::string> &value) {
        std::string plain;
        if (!text(plain))
            return false;
        value = plain.empty() ? std::nullopt : std::optional(plain);
        return true;
    }
    // The number must fill its field. "12x" leaves 12 in value and still fails, so value means
    // nothing after a false; an empty field fails too.
    template <typename Number> bool number(Number &value) {
        if (m_next >= m_fields.size())
            return fail();
        const std::string_view field = m_fields[m_next++];
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        return error == std::errc() && end == field.data() + field.size() ? true : fail();
    }
    // Besides a failed read, a field left over spoils the line, so a line that is too long is
    // refused like one that is too short.
    bool whole() const { return m_good && m_next == m_fields.size(); }

private:
    // Nothing sets m_good back to true: a later read that works doesn't mend the line.
    bool fail() { return m_good = false; }

    std::vector<std::string_view> m_fields;
    size_t m_next = 0;
    bool m_good = true;
};

// The facts as the old state wrote them, one field each in this order: the format no longer grows with
// the map facts' table.
constexpr std::array<std::optional<std::string> MapFacts::*, 14> kOldStateFacts = {
    &MapFacts::name,          &MapFacts::description,   &MapFacts::planet,    &MapFacts::players,
    &MapFacts::size,          &MapFacts::tidalStrength, &MapFacts::solarStrength, &MapFacts::minWind,
    &MapFacts::maxWind,       &MapFacts::gravity,       &MapFacts::lavaWorld, &MapFacts::waterDoesDamage,
    &MapFacts::waterDamage,   &MapFacts::maxUnits};

// More would be no survey of this program's.
constexpr size_t kMostSurveys = 64;

std::optional<MapRecord> parseMapLine(std::string_view line) {
    FieldReader fields(line);
    MapRecord map;
    std::string kind;
    size_t surveys = 0;
    // Read only to step over its two fields; the stamp doesn't go into the record.
    prospectra::FileStamp stamp;
    bool good = fields.text(kind) && kind == "map" && fields.number(map.number) && map.number > 0 &&
                fields.text(map.name) && fields.text(map.source) && fields.text(map.sourcePath) &&
                fields.number(stamp.size) && fields.number(stamp.modified) && fields.number(map.width) &&
                fields.number(map.height) && fields.text(map.tga) && fields.text(map.png) &&
                fields.text(map.thumbnail);
    // The order of the reads is the format. One fact more or fewer here would shift the start
    // count, the surveys and the error behind it.
    for (const auto member : kOldStateFacts)
        good = good && fields.fact(map.facts.*member);
    // The count is checked before the loop adds any records, so a damaged number can't call for a
    // huge list. A negative one has failed already, since from_chars takes no minus sign for an
    // unsigned type.
    good = good && fields.number(map.startCount) && fields.number(surveys) && surveys <= kMostSurveys;
    for (size_t i = 0; good && i < surveys; ++i) {
        SurveyFigures &survey = map.surveys.emplace_back();
        good = fields.number(survey.cells) && fields.number(survey.total) && fields.text(survey.fairness) &&
               fields.text(survey.totalsJson);
    }
    good = good && fields.text(map.error) && fields.whole();
    return good ? std::optional(std::move(map)) : std::nullopt;
}

std::optional<BatchState> parseOldState(const std::string &text) {
    // A state cut short (a full disk) lacks its last line.
    if (!text.ends_with("\nend\n"))
        return std::nullopt;
    std::istringstream lines(text);
    std::string line;
    BatchState state;
    // Takes the next line as a name and exactly one value: "next", a tab and "5" put "5" into
    // value. It reads into the same line variable as the loop below.
    const auto field = [&](const char *name, std::string &value) {
        if (!std::getline(lines, line))
            return false;
        FieldReader fields(line);
        std::string kind;
        return fields.text(kind) && kind == name && fields.text(value) && fields.whole();
    };
    if (!std::getline(lines, line) || line != kOldHeader || !field("settings", state.settings) ||
        !field("definitions", state.definitions))
        return std::nullopt;
    std::string next;
    if (!field("next", next))
        return std::nullopt;
    const auto [end, error] = std::from_chars(next.data(), next.data() + next.size(), state.nextNumber);
    if (error != std::errc() || end != next.data() + next.size() || state.nextNumber < 1)
        return std::nullopt;
    while (std::getline(lines, line)) {
        // "end" closes the state only when nothing follows it; lines behind it make the whole text
        // invalid.
        if (line == "end")
            return lines.peek() == EOF ? std::optional(std::move(state)) : std::nullopt;
        std::optional<MapRecord> map = parseMapLine(line);
        // The next number stays above those in use: when it is 5, maps 1 to 4 pass and a map 5
        // spoils the state.
        if (!map || map->number >= state.nextNumber)
            return std::nullopt;
        state.maps.push_back(std::move(*map));
    }
    return std::nullopt;
}

constexpr std::string_view kFormat = "prospectra-batch state 2";

// With nullable, a JSON null succeeds and leaves out as it was. A missing key fails even then, so
// a value that isn't known has to be written as null.
bool readString(const JsonValue *value, std::string &out, bool nullable = false) {
    if (value && value->kind == JsonValue::Kind::String) {
        out = value->text;
        return true;
    }
    return nullable && value && value->kind == JsonValue::Kind::Null;
}

template <typename Number> bool readNumber(const JsonValue *value, Number &out, bool nullable = false) {
    if (nullable && value && value->kind == JsonValue::Kind::Null)
        return true;
    if (!value || value->kind != JsonValue::Kind::Number)
        return false;
    // A JSON number is held as text and converted to the caller's type here. For an integer, "3.5"
    // stops at the point and "1e3" at the 'e', and both are refused, as is a number too large for
    // the type.
    const auto [end, error] = std::from_chars(value->text.data(), value->text.data() + value->text.size(), out);
    return error == std::errc() && end == value->text.data() + value->text.size();
}

bool readFacts(const JsonValue *value, MapFacts &facts) {
    if (value && value->kind == JsonValue::Kind::Null)
        return true;
    if (!value || value->kind != JsonValue::Kind::Object)
        return false;
    // Unlike the old state's fixed list, this follows the table: each key must be there, as a
    // string or null. A fact added to the table makes a state without its key unreadable.
    for (const MapFactField &field : mapFactFields()) {
        const JsonValue *fact = value->member(field.jsonKey);
        std::string text;
        if (!readString(fact, text, true))
            return false;
        // The pointer can be used here because readString has already failed for a missing key. An
        // empty string is kept as a value, where the old state would give none.
        if (fact->kind == JsonValue::Kind::String)
            facts.*field.member = std::move(text);
    }
    return true;
}

bool readSurvey(const JsonValue &value, SurveyFigures &survey) {
    const JsonValue *fairness = value.member("fairness");
    if (value.kind != JsonValue::Kind::Object || !readNumber(value.member("cells"), survey.cells) ||
        !readNumber(value.member("total"), survey.total) || !fairness ||
        (fairness->kind != JsonValue::Kind::Null && fairness->kind != JsonValue::Kind::Number))
        return false;
    // A number is kept as its text and not converted, so its digits stay as they were written.
    survey.fairness = fairness->text;
    // Keeps the text of the whole survey object, with whatever members it has beyond the three
    // checked above.
    survey.totalsJson = std::string(value.raw);
    return true;
}

template <typename Number> std::string numberOrNull(const std::optional<Number> &value) {
    return value ? std::to_string(*value) : "null";
}

template <typename Number> bool readOptionalNumber(const JsonValue *value, std::optional<Number> &out) {
    // Read into a local first, so out is set only when the number is good; null leaves it as it
    // was.
    Number number{};
    if (value && value->kind == JsonValue::Kind::Null)
        return true;
    if (!readNumber(value, number))
        return false;
    out = number;
    return true;
}

bool isDigest(const std::string &text) {
    // Capital hex digits are refused.
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// An identity as identityJson writes it; null is an identity not known.
bool readIdentity(const JsonValue *value, MapIdentity &identity) {
    if (value && value->kind == JsonValue::Kind::Null)
        return true;
    std::string shortForm;
    const JsonValue *ota = value ? value->member("ota") : nullptr;
    // The order matters: the short form is compared only once tnt is filled and checked, and ota
    // is dereferenced only after readString has ruled out a missing key. An absent ota must be
    // null; "" passes readString but fails the last test.
    return value && value->kind == JsonValue::Kind::Object && readString(value->member("short"), shortForm) &&
           readString(value->member("tnt"), identity.tnt) && isDigest(identity.tnt) &&
           shortForm == identity.shortForm() && readString(ota, identity.ota, true) &&
           (identity.ota.empty() ? ota->kind == JsonValue::Kind::Null : isDigest(identity.ota));
}

bool readCopy(const JsonValue &value, OtherCopy &copy) {
    return value.kind == JsonValue::Kind::Object && readString(value.member("archive"), copy.source) &&
           readIdentity(value.member("identity"), copy.identity) && readOptionalNumber(value.member("width"), copy.width) &&
           readOptionalNumber(value.member("height"), copy.height) &&
           readOptionalNumber(value.member("starts"), copy.startCount);
}

std::optional<MapRecord> readMap(const JsonValue &value) {
    MapRecord map;
    const JsonValue *surveys = value.member("surveys");
    bool good = value.kind == JsonValue::Kind::Object && readNumber(value.member("number"), map.number) &&
                map.number > 0 && readString(value.member("name"), map.name) &&
                readString(value.member("archive"), map.source) &&
                readString(value.member("sourcePath"), map.sourcePath) &&
                readString(value.member("inputs"), map.inputs) &&
                readNumber(value.member("width"), map.width, true) &&
                readNumber(value.member("height"), map.height, true) &&
                readString(value.member("tga"), map.tga, true) && readString(value.member("png"), map.png, true) &&
                readString(value.member("thumbnail"), map.thumbnail, true) &&
                readFacts(value.member("facts"), map.facts) &&
                readNumber(value.member("startCount"), map.startCount) &&
                readString(value.member("error"), map.error, true) && surveys &&
                surveys->kind == JsonValue::Kind::Array && surveys->items.size() <= kMostSurveys;
    // A survey that fails leaves a half-filled entry behind, which is dropped with the map.
    for (size_t i = 0; good && i < surveys->items.size(); ++i)
        good = readSurvey(surveys->items[i], map.surveys.emplace_back());
    // A map recorded before maps were told apart by their contents lacks its identity and its other copies:
    // it is surveyed again, for them.
    const JsonValue *identity = value.member("identity");
    const JsonValue *copies = value.member("otherCopies");
    // Only a missing key is forgiven, at the price of the inputs; a key that is there with the
    // wrong content refuses the map.
    if (identity && copies) {
        good = good && readIdentity(identity, map.identity) && copies->kind == JsonValue::Kind::Array;
        for (size_t i = 0; good && i < copies->items.size(); ++i)
            good = readCopy(copies->items[i], map.otherCopies.emplace_back());
    } else {
        map.inputs.clear();
    }
    // A map recorded before the land was surveyed lacks its terrain and the land's survey figures: its
    // files are made again.
    const JsonValue *terrain = value.member("terrain");
    // A terrain of null is not a missing one: the map keeps its inputs and has no terrain text.
    if (terrain && terrain->kind == JsonValue::Kind::Object)
        map.terrainJson = std::string(terrain->raw);
    else if (!terrain)
        map.inputs.clear();
    // A surveyed map has its three files; a failed one says why.
    const JsonValue *error = value.member("error");
    // error can't be a null pointer where it is used: good is true only if readString found the
    // key. An error of "" is refused, as it would be neither a success nor a reason.
    good = good && (error->kind == JsonValue::Kind::Null ? !map.tga.empty() && !map.png.empty() &&
                                                               !map.thumbnail.empty()
                                                         : !map.error.empty());
    return good ? std::optional(std::move(map)) : std::nullopt;
}

} // namespace

std::string inputsFingerprint(std::string_view text) {
    // FNV-1a: a fingerprint against change, not against anyone who means to deceive the batch.
    uint64_t hash = 0xcbf29ce484222325;
    // The cast matters where char is signed: the byte 0xe9 would otherwise widen to
    // 0xffffffffffffffe9 and change the upper bits too. The product wraps at 64 bits, as the hash
    // intends.
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    // Sixteen digits, padded with zeros, and the closing null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string stateText(const BatchState &state) {
    std::string text = "{\"format\":" + jsonString(kFormat) + ",\"settings\":" + jsonString(state.settings) +
                       ",\"definitions\":" + jsonString(state.definitions) +
                       ",\"nextNumber\":" + std::to_string(state.nextNumber) + ",\"maps\":[";
    for (size_t i = 0; i < state.maps.size(); ++i) {
        const MapRecord &map = state.maps[i];
        std::string object = mapJson(map);
        // Takes off the closing brace of mapJson's object so that more members can follow; the
        // "]}" below closes it again. This needs mapJson to end in that brace, with no newline
        // after it.
        object.pop_back();
        std::string copies;
        for (const OtherCopy &copy : map.otherCopies)
            copies += std::string(copies.empty() ? "" : ",") + "{\"archive\":" + jsonString(copy.source) +
                      ",\"identity\":" + identityJson(copy.identity) + ",\"width\":" + numberOrNull(copy.width) +
                      ",\"height\":" + numberOrNull(copy.height) + ",\"starts\":" + numberOrNull(copy.startCount) + "}";
        text += (i ? ",\n" : "\n") + object + ",\"sourcePath\":" + jsonString(map.sourcePath) +
                ",\"startCount\":" + std::to_string(map.startCount) + ",\"inputs\":" + jsonString(map.inputs) +
                ",\"otherCopies\":[" + copies + "]}";
    }
    // parseState looks for this ending before it parses, so the two must change together.
    return text + "\n]}\n";
}

std::optional<BatchState> parseState(const std::string &text) {
    if (text.starts_with(kOldHeader))
        return parseOldState(text);
    // A state cut short (a full disk) lacks its last line.
    if (!text.ends_with("]}\n"))
        return std::nullopt;
    const std::optional<JsonValue> document = parseJson(text);
    if (!document || document->kind != JsonValue::Kind::Object)
        return std::nullopt;
    BatchState state;
    std::string format;
    const JsonValue *maps = document->member("maps");
    // The format is compared in full and first, so another version is refused before its other
    // members are read.
    if (!readString(document->member("format"), format) || format != kFormat ||
        !readString(document->member("settings"), state.settings) ||
        !readString(document->member("definitions"), state.definitions) ||
        !readNumber(document->member("nextNumber"), state.nextNumber) || state.nextNumber < 1 || !maps ||
        maps->kind != JsonValue::Kind::Array)
        return std::nullopt;
    // Two maps under one number would share their files: such a state is no record of a run of ours.
    std::set<int> numbers;
    for (const JsonValue &value : maps->items) {
        std::optional<MapRecord> map = readMap(value);
        // The number enters the set only after the range check; insert reports false for one
        // already there. With 5 as the next number, maps 2, 3, 2 fail at the third.
        if (!map || map->number >= state.nextNumber || !numbers.insert(map->number).second)
            return std::nullopt;
        state.maps.push_back(std::move(*map));
    }
    return state;
}

} // namespace prospectra
