#pragma once
// The gallery page's texts and numbers, written the same on every platform and in every locale: the
// facts as the maps' authors typed them, made safe for the page, and the numbers that sort its columns.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

// The text with &, <, > and " as character references.
std::string HtmlEscaped(std::string_view text);

// A fact as the .ota writes it, in UTF-8: well-formed UTF-8 as it is, anything else as Latin-1 (the game's
// own texts are 8-bit Windows text). Control characters become blanks, and blanks at either end (Unicode's
// included) go: the page must stay well-formed whatever a map's author typed.
std::string FactText(std::string_view bytes);

// The text as one decimal number: "12", "-3.5", ".5", "1e5", "inf" and "nan" (either case); none for
// anything else, or a number beyond the range of a double.
std::optional<double> NumberIn(std::string_view text);

// Every unsigned decimal of the text in order ("2, 4, 10" and "32 x 23" hold several): digits, and a point
// and digits after them; a run of digits too long for a double counts as infinite.
std::vector<double> NumbersIn(std::string_view text);

// Six significant digits, trailing zeros dropped, in powers of ten below 1e-4 and from 1e6 up ("1e+06");
// "nan", "inf" and "-inf"; a half rounds away from zero.
std::string ShortNumber(double value);

// decimals digits after the point ("0.800"); a half rounds away from zero.
std::string FixedNumber(double value, int decimals);

} // namespace prospectra
