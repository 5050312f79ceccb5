#include "gallerypage/PageText.h"

#include "base/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace prospectra {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The code point of the UTF-8 sequence at at, and its length; text is well-formed.
char32_t codePointAt(std::string_view text, size_t at, size_t &length) {
    const auto byte = [&](size_t k) { return char32_t(static_cast<unsigned char>(text[at + k])); };
    const char32_t lead = byte(0);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1)
        return lead;
    char32_t code = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k)
        code = code << 6 | (byte(k) & 0x3F);
    return code;
}

// Unicode's blanks: separators and the spacing controls.
bool isBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string trimmed(const std::string &text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t length = 0;
        if (!isBlank(codePointAt(text, start, length)))
            break;
        start += length;
    }
    size_t end = text.size();
    while (end > start) {
        size_t lead = end - 1;
        while (lead > start && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
            --lead;
        size_t length = 0;
        if (!isBlank(codePointAt(text, lead, length)))
            break;
        end = lead;
    }
    return text.substr(start, end - start);
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return (a | 0x20) == b; });
}

// digits (a run of decimal digits and at most one point) times ten to the exponent, its value found as
// std::from_chars finds it; beyond a double's range, the infinity or the zero it tends to, and not ok.
double decimalValue(std::string_view digits, int64_t exponent, bool &ok) {
    std::string number(digits);
    number += 'e';
    number += std::to_string(std::clamp<int64_t>(exponent, -100000, 100000));
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    ok = error == std::errc() && end == number.data() + number.size();
    if (error != std::errc::result_out_of_range)
        return value;
    // Out of range: its size is that of its first digit that is not 0.
    const size_t point = std::min(digits.find('.'), digits.size());
    const size_t first = digits.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return 0;
    const int64_t magnitude = first < point ? int64_t(point - first) : -int64_t(first - point - 1);
    return magnitude + exponent > 0 ? HUGE_VAL : 0.0;
}

// The digits of value's decimal expansion in the format given, with enough beyond the kept ones to round
// it as the exact value rounds: a 5 followed only by 0s may be a true half or a rounding of what follows,
// so then the expansion is taken whole (a double's is at most 767 significant digits).
std::string expansion(double value, std::chars_format format, int kept) {
    constexpr int kBeyond = 24;
    char buffer[1200];
    const auto print = [&](int precision) {
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format, precision).ptr);
    };
    std::string text = print(kept + kBeyond);
    const size_t end = text.find('e');
    const std::string_view digits = std::string_view(text).substr(0, end);
    const std::string_view beyond = digits.substr(digits.size() - kBeyond);
    if (beyond[0] == '5' && beyond.find_first_not_of('0', 1) == std::string_view::npos)
        text = print(1100);
    return text;
}

// Adds one to the last digit of a run of decimal digits and points.
void incrementDecimal(std::string &digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.')
            continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::optional<std::string> notFinite(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return std::nullopt;
}

} // namespace

std::string HtmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FactText(std::string_view bytes) {
    std::string text = utf8OrLatin1(bytes);
    // In UTF-8 a control character is a byte of its own: no byte of a longer sequence is below 0x80.
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return trimmed(text);
}

std::optional<double> NumberIn(std::string_view text) {
    const bool negative = text.starts_with('-');
    std::string_view rest = text.substr(text.starts_with('-') || text.starts_with('+') ? 1 : 0);
    if (equalsIgnoringCase(rest, "inf"))
        return negative ? -HUGE_VAL : HUGE_VAL;
    // A sign before "nan" makes no number.
    if (equalsIgnoringCase(text, "nan"))
        return std::nan("");
    const size_t mantissaEnd = std::min(rest.find_first_of("eE"), rest.size());
    const std::string_view mantissa = rest.substr(0, mantissaEnd);
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point), fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const auto allDigits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); };
    if (!allDigits(whole) || !allDigits(fraction) || whole.size() + fraction.size() == 0)
        return std::nullopt;
    int64_t exponent = 0;
    if (mantissaEnd < rest.size()) {
        std::string_view power = rest.substr(mantissaEnd + 1);
        const bool down = power.starts_with('-');
        if (down || power.starts_with('+'))
            power.remove_prefix(1);
        if (power.empty() || !allDigits(power))
            return std::nullopt;
        for (const char c : power)
            exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1000000);
        exponent = down ? -exponent : exponent;
    }
    bool ok = false;
    const double value = decimalValue(mantissa, exponent, ok);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

std::vector<double> NumbersIn(std::string_view text) {
    std::vector<double> numbers;
    for (size_t i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
            end += 2;
            while (end < text.size() && isDigit(text[end]))
                ++end;
        }
        bool ok = false;
        numbers.push_back(decimalValue(text.substr(i, end - i), 0, ok));
        i = end;
    }
    return numbers;
}

std::string ShortNumber(double value) {
    constexpr int kSignificant = 6;
    if (const std::optional<std::string> text = notFinite(value))
        return *text;
    if (value == 0)
        return "0";
    const std::string expanded = expansion(std::fabs(value), std::chars_format::scientific, kSignificant - 1);
    const size_t e = expanded.find('e');
    int exponent = std::stoi(expanded.substr(e + 1));
    std::string digits = expanded.substr(0, 1) + expanded.substr(2, kSignificant - 1);
    if (expanded[1 + kSignificant] >= '5')
        incrementDecimal(digits);
    if (digits.size() > size_t(kSignificant)) {
        digits.pop_back();
        ++exponent;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string text = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= kSignificant) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const std::string power = std::to_string(std::abs(exponent));
        text += std::string(exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
    } else if (exponent < 0) {
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        if (digits.size() <= size_t(exponent) + 1)
            text += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        else
            text += digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    }
    return text;
}

std::string FixedNumber(double value, int decimals) {
    if (const std::optional<std::string> text = notFinite(value))
        return *text;
    const std::string expanded = expansion(std::fabs(value), std::chars_format::fixed, decimals);
    const size_t point = expanded.find('.');
    std::string kept = expanded.substr(0, decimals > 0 ? point + 1 + size_t(decimals) : point);
    if (expanded[point + 1 + size_t(decimals)] >= '5')
        incrementDecimal(kept);
    return (value < 0 ? "-" : "") + kept;
}

} // namespace prospectra
