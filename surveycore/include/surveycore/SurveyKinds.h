#pragma once
// The kinds of survey: everything that sets one apart, in one table that the console program's colours,
// the batch, the front-end's menus, legend, totals and "Profile.bat" all read. A new kind is one enumerator
// and one row here, and its case in the table's test; the captions are spelled nowhere else (a probe of
// `ctest -L layers` holds every other source to that).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "imaging/Colour.h"
#include "surveycore/MarkerColours.h"

namespace prospectra {

// In survey order: the order of the jobs of "Profile.bat", of the batch's surveys into one picture, and
// of the gallery's columns.
enum class SurveyKind { ReclaimableMetal, MetalPatches, GeoVents, ReclaimableEnergy };

struct SurveyKindRow {
    SurveyKind kind;
    // What the user reads: the Options menu item, the legend entry, the progress window's job label and
    // the gallery's column heading.
    std::string_view caption;
    // The Options item's object name, which users' scripts and the tests find it by.
    std::string_view menuItemName;
    // The word its job writes into its marker file.
    std::string_view tag;
    // The console run's filter: the features whose field KEY holds VALUE, each weighed by its field REPORT
    // (empty: every cell weighs 1).
    std::string_view key;
    std::string_view value;
    std::string_view report;
    // The markers' colour, by its name among the console program's colours.
    std::string_view colourName;
    // The legend square's colour, which need not be the markers'.
    Colour legendColour;
    // What one counted cell is, and several.
    std::string_view cellOne;
    std::string_view cellMany;
    // The markers' add weight (-b) in urban map mode; empty when that mode leaves the kind alone.
    std::string_view urbanBeta;
    // Places from 0 in the Options menu and in the legend, which keep the order the window first had.
    int menuPlace;
    int legendPlace;
};

inline constexpr std::array<SurveyKindRow, 4> kSurveyKinds{{
    {SurveyKind::ReclaimableMetal, "Reclaimable Metal", "mnuReclaimM", "ReclaimM", "reclaimable", "1", "metal",
     "red", rgb(255, 0, 0), "feature", "features", "20000", 2, 2},
    {SurveyKind::MetalPatches, "Metal Patches", "mnuMetal", "Metal", "indestructible", "1", "metal", "yellow",
     rgb(255, 255, 0), "spot", "spots", "", 0, 0},
    {SurveyKind::GeoVents, "Geo Vents", "mnuGeos", "Geos", "category", "steamvents", "", "blue", rgb(0, 0, 255),
     "vent", "vents", "", 1, 3},
    // The legend's green is darker than the pure green of the markers.
    {SurveyKind::ReclaimableEnergy, "Reclaimable Energy", "mnuReclaimE", "ReclaimE", "reclaimable", "1", "energy",
     "green", rgb(0, 192, 0), "feature", "features", "", 3, 1},
}};

inline constexpr std::size_t kSurveyKindCount = kSurveyKinds.size();

constexpr const SurveyKindRow &surveyKind(SurveyKind kind) {
    return kSurveyKinds[std::size_t(kind)];
}

// The colour the console program draws the kind's markers in.
constexpr Colour markerColour(const SurveyKindRow &row) {
    return *markerColourNamed(row.colourName);
}

// The console options of the kind's run, without picture text: "-k reclaimable -v 1 -r metal -c red -n",
// and in urban map mode " -b 20000" after it for a kind that mode strengthens.
std::string consoleArguments(const SurveyKindRow &row, bool urban = false);

// The rows in the order of their menuPlace, or of their legendPlace.
std::array<const SurveyKindRow *, kSurveyKindCount> surveyKindsInMenuOrder();
std::array<const SurveyKindRow *, kSurveyKindCount> surveyKindsInLegendOrder();

} // namespace prospectra
