#pragma once
// JSON as the batch itself writes it (its state, the survey's totals lines, each map's terrain object), read
// back. A text of any other shape reads as nothing, never as an error that ends a run.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prospectra {

// A JSON value as the state needs it: strings as the bytes they stand for, numbers as their text, and
// each value's own text, so that a survey's object is kept byte for byte as the totals line wrote it.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
    std::string text; // a string's bytes, a number's or a boolean's text
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;
    std::string_view raw;

    // The object's member of that name (the first, should the text repeat it); none for another kind.
    const JsonValue *member(std::string_view key) const;
    // A number's value; none for another kind.
    std::optional<double> number() const;
};

// The text as one JSON value, blanks around it allowed; none when it is not one, or nests deeper than 16 (no
// JSON of ours does).
std::optional<JsonValue> parseJson(std::string_view text);



} // namespace prospectra
