/*
 * Reads the text of a map's .ota into facts and start positions. Both readers pass the text
 * through readFile, which refuses overlong lines before the section parser runs, and then look up
 * a section by name. Facts come from GlobalHeader; starts come from the specials of Schema 0
 * alone, in map cells. Text without the wanted section gives an empty result, not an error.
 */
#include "maps/OtaFile.h"
#include "maps/MapFactTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/AsciiCase.h"
#include "tdf/TdfSections.h"

namespace prospectra {

namespace {

using prospectra::sameIgnoringAsciiCase;

constexpr int kPixelsPerCell = 16;
// A map's .ota is a page of short lines: a text with a line of 16 KiB or more is something else under the
// map's name, and is read as foreign rather than searched for facts.
constexpr size_t kLongestLine = 16384;

// The added 1 applies to the last line too, even without a newline: 16382 characters pass, 16383
// fail.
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

std::optional<TdfSection> readFile(std::string_view ota) {
    if (!linesFitAnOta(ota))
        return std::nullopt;
    return readTdfSections(ota);
}

// 1 to 10 for "StartPos1" ... "StartPos10" in any case, otherwise 0.
int startNumber(std::string_view what) {
    constexpr std::string_view prefix = "startpos";
    if (what.size() <= prefix.size() || !sameIgnoringAsciiCase(what.substr(0, prefix.size()), prefix))
        return 0;
    const std::string_view digits = what.substr(prefix.size());
    // Refusing a leading zero leaves each number one spelling: "StartPos01" is no start. Two
    // digits such as "11" get past here and fail the range test below.
    if (digits.front() == '0' || digits.size() > 2)
        return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= 10 ? number : 0;
}

// Pixels to a cell, dropping the fraction: "160.5" gives 10. The whole text must be a number, so
// "160px" gives none.
std::optional<int32_t> cellOf(const std::optional<std::string> &pixels) {
    if (!pixels || pixels->empty())
        return std::nullopt;
    std::string_view text = *pixels;
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed first.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also accepts "inf" and "nan", hence the finite test. The upper bound keeps
    // the cell below 1000000, so the cast to int32_t cannot overflow.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value >= double(kPixelsPerCell) * 1e6)
        return std::nullopt;
    return int32_t(value / kPixelsPerCell);
}

// A field that is present but empty counts as absent.
std::optional<std::string> fact(const TdfSection &header, std::string_view name) {
    std::optional<std::string> value = header.field(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

} // namespace

MapFacts readMapFacts(std::string_view ota) {
    const std::optional<TdfSection> file = readFile(ota);
    const TdfSection *header = file ? findTdfSection(*file, "GlobalHeader") : nullptr;
    if (!header)
        return {};
    MapFacts facts;
    // The fact table pairs each member with its key, so a new row there is read here without a
    // change to this loop.
    for (const MapFactField &field : mapFactFields())
        facts.*field.member = fact(*header, field.otaKey);
    return facts;
}

std::vector<MapStart> readStartPositions(std::string_view ota, int32_t width, int32_t height) {
    const std::optional<TdfSection> file = readFile(ota);
    const TdfSection *schema = file ? findTdfSection(*file, "Schema 0") : nullptr;
    const TdfSection *specials = schema ? schema->child("specials") : nullptr;
    if (!specials)
        return {};
    std::vector<MapStart> starts;
    for (const TdfSection &special : specials->children) {
        const std::optional<std::string> what = special.field("specialwhat");
        const int number = what ? startNumber(*what) : 0;
        if (number == 0)
            continue;
        const std::optional<int32_t> x = cellOf(special.field("XPos"));
        const std::optional<int32_t> z = cellOf(special.field("ZPos"));
        // One start with a missing, malformed or outside position discards the whole list, not
        // just itself. This runs before the duplicate test, so a bad repeat of a known number does
        // the same.
        if (!x || !z || *x >= width || *z >= height)
            return {};
        // The first entry of a number wins; later ones are dropped, so the sort below never meets
        // equal numbers.
        const bool known =
            std::any_of(starts.begin(), starts.end(), [&](const MapStart &s) { return s.number == number; });
        if (!known)
            starts.push_back({number, *x, *z});
    }
    std::sort(starts.begin(), starts.end(), [](const MapStart &a, const MapStart &b) { return a.number < b.number; });
    return starts;
}

} // namespace prospectra
