#pragma once
// JSON read back from the batch's own state: the survey's totals lines and each map's terrain object,
// which a damaged or older state may hold in any shape. A value of any other shape, or text that is no JSON
// at all, reads as nothing, never as an error that ends a run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prospectra {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;                             // an array's
    std::vector<std::pair<std::string, JsonValue>> members;   // an object's, in their order

    // The object's member of that name (the last, should the text repeat it); none for another kind.
    const JsonValue *member(std::string_view name) const;
    std::optional<double> numberValue() const {
        return kind == Kind::Number ? std::optional<double>(number) : std::nullopt;
    }
};

// The text as one JSON value (blanks around it allowed); none when it is not one, or nests deeper than 64.
std::optional<JsonValue> parseJson(std::string_view text);

} // namespace prospectra
