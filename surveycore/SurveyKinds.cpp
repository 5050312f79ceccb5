/*
 * Checks the table of survey kinds at compile time and derives from it the console arguments of a
 * kind and the orders of the menu and the legend. The checks are what the ordering relies on:
 * since the places are proven distinct and in range, inOrderOf can fill its array without testing
 * anything.
 */
#include "surveycore/SurveyKinds.h"

namespace prospectra {

namespace {

// A row out of place, a colour the console does not know, or two kinds sharing a place in a menu or the
// legend, does not compile.
constexpr bool rowsInKindOrder() {
    for (std::size_t i = 0; i < kSurveyKinds.size(); ++i)
        if (std::size_t(kSurveyKinds[i].kind) != i)
            return false;
    return true;
}
static_assert(rowsInKindOrder(), "each row of kSurveyKinds stands at its kind's number");

constexpr bool coloursKnown() {
    for (const SurveyKindRow &row : kSurveyKinds)
        if (!markerColourNamed(row.colourName))
            return false;
    return true;
}
static_assert(coloursKnown(), "every kind's marker colour is one the console program knows by name");

// As many distinct numbers as there are slots, all in range, must fill every slot. With three
// kinds, places 2, 0, 1 pass, while 0, 0, 1 fail at the second 0.
template <int SurveyKindRow::*place>
constexpr bool placesAreAnOrder() {
    std::array<bool, kSurveyKindCount> taken{};
    for (const SurveyKindRow &row : kSurveyKinds) {
        const int at = row.*place;
        if (at < 0 || std::size_t(at) >= kSurveyKindCount || taken[std::size_t(at)])
            return false;
        taken[std::size_t(at)] = true;
    }
    return true;
}
static_assert(placesAreAnOrder<&SurveyKindRow::menuPlace>(), "menu places run from 0, one per kind");
static_assert(placesAreAnOrder<&SurveyKindRow::legendPlace>(), "legend places run from 0, one per kind");

// The entries point into kSurveyKinds itself. None stays null, because the assertions above cover
// both members it is used with.
template <int SurveyKindRow::*place>
std::array<const SurveyKindRow *, kSurveyKindCount> inOrderOf() {
    std::array<const SurveyKindRow *, kSurveyKindCount> rows{};
    for (const SurveyKindRow &row : kSurveyKinds)
        rows[std::size_t(row.*place)] = &row;
    return rows;
}

} // namespace

// Key k, value v and colour c give "-k k -v v -c c -n"; a report goes before the colour, and -b is
// added only when urban is set and the row has a beta for it.
std::string consoleArguments(const SurveyKindRow &row, bool urban) {
    std::string arguments = "-k " + std::string(row.key) + " -v " + std::string(row.value);
    if (!row.report.empty())
        arguments += " -r " + std::string(row.report);
    arguments += " -c " + std::string(row.colourName) + " -n";
    if (urban && !row.urbanBeta.empty())
        arguments += " -b " + std::string(row.urbanBeta);
    return arguments;
}

std::array<const SurveyKindRow *, kSurveyKindCount> surveyKindsInMenuOrder() {
    return inOrderOf<&SurveyKindRow::menuPlace>();
}

std::array<const SurveyKindRow *, kSurveyKindCount> surveyKindsInLegendOrder() {
    return inOrderOf<&SurveyKindRow::legendPlace>();
}

} // namespace prospectra
