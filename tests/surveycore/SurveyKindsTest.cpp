// The kinds of survey as the design gives them: one case per kind, every field that a front reads.
#include "surveycore/SurveyKinds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace prospectra;

namespace {

using prospectra::SurveyKind;
using prospectra::SurveyKindRow;

// The defaulted comparison checks channel by channel, so one EXPECT_EQ covers a whole colour.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb &) const = default;
};

// The casts give both sides of a comparison the same int channels, whatever type Colour stores
// them in.
Rgb rgbOf(const Colour &colour) {
    return {int(colour.red), int(colour.green), int(colour.blue)};
}

struct KindCase {
    SurveyKind kind;
    std::string caption;
    std::string menuItemName;
    std::string tag;
    std::string arguments;      // the console options of its run
    std::string urbanArguments; // and in urban map mode
    Rgb marker;
    Rgb legend;
    std::string cellOne;
    std::string cellMany;
    std::string report;
};

// The order of these rows matters: the first test compares row i with element i of kSurveyKinds.
// Only the first row has a different command in urban map mode, with " -b 20000" at its end.
const std::vector<KindCase> kCases = {
    {SurveyKind::ReclaimableMetal, "Reclaimable Metal", "mnuReclaimM", "ReclaimM",
     "-k reclaimable -v 1 -r metal -c red -n", "-k reclaimable -v 1 -r metal -c red -n -b 20000", {255, 0, 0},
     {255, 0, 0}, "feature", "features", "metal"},
    {SurveyKind::MetalPatches, "Metal Patches", "mnuMetal", "Metal", "-k indestructible -v 1 -r metal -c yellow -n",
     "-k indestructible -v 1 -r metal -c yellow -n", {255, 255, 0}, {255, 255, 0}, "spot", "spots", "metal"},
    {SurveyKind::GeoVents, "Geo Vents", "mnuGeos", "Geos", "-k category -v steamvents -c blue -n",
     "-k category -v steamvents -c blue -n", {0, 0, 255}, {0, 0, 255}, "vent", "vents", ""},
    // The legend's green is darker than the markers' pure green.
    {SurveyKind::ReclaimableEnergy, "Reclaimable Energy", "mnuReclaimE", "ReclaimE",
     "-k reclaimable -v 1 -r energy -c green -n", "-k reclaimable -v 1 -r energy -c green -n", {0, 255, 0},
     {0, 192, 0}, "feature", "features", "energy"},
};

// Keeps the order of the pointers it is given and dereferences each without a null check, so every
// slot must point at a row.
std::vector<std::string> captions(const std::array<const SurveyKindRow *, prospectra::kSurveyKindCount> &rows) {
    std::vector<std::string> result;
    for (const SurveyKindRow *row : rows)
        result.emplace_back(row->caption);
    return result;
}

} // namespace

TEST(SurveyKindsTest, EveryKindAsTheFrontsUseIt) {
    // This has to stop the test when it fails, because the loop uses the indices of kCases to read
    // kSurveyKinds and could run past its end.
    ASSERT_EQ(prospectra::kSurveyKindCount, kCases.size());
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const KindCase &expected = kCases[i];
        SCOPED_TRACE(expected.caption);
        const SurveyKindRow &row = prospectra::surveyKind(expected.kind);
        // Compares addresses, not contents: surveyKind must return the table's own element at this
        // position, and an equal copy would fail.
        EXPECT_EQ(&row, &prospectra::kSurveyKinds[i]) << "the table's order is the survey order";
        EXPECT_EQ(row.caption, expected.caption);
        EXPECT_EQ(row.menuItemName, expected.menuItemName);
        EXPECT_EQ(row.tag, expected.tag);
        EXPECT_EQ(prospectra::consoleArguments(row), expected.arguments);
        EXPECT_EQ(prospectra::consoleArguments(row, true), expected.urbanArguments);
        // Marker and legend colours are checked apart because they can differ: Reclaimable Energy
        // expects {0, 255, 0} here and {0, 192, 0} in the legend.
        EXPECT_EQ(rgbOf(prospectra::markerColour(row)), expected.marker);
        EXPECT_EQ(rgbOf(row.legendColour), expected.legend);
        EXPECT_EQ(row.cellOne, expected.cellOne);
        EXPECT_EQ(row.cellMany, expected.cellMany);
        EXPECT_EQ(row.report, expected.report);
    }
}

// Whole lists are compared, so a missing, repeated or moved caption fails. The two orders differ
// only in that Geo Vents and Reclaimable Energy trade the second and fourth places.
TEST(SurveyKindsTest, MenuAndLegendKeepTheWindowsFirstOrder) {
    EXPECT_EQ(captions(prospectra::surveyKindsInMenuOrder()),
              (std::vector<std::string>{"Metal Patches", "Geo Vents", "Reclaimable Metal", "Reclaimable Energy"}));
    EXPECT_EQ(captions(prospectra::surveyKindsInLegendOrder()),
              (std::vector<std::string>{"Metal Patches", "Reclaimable Energy", "Reclaimable Metal", "Geo Vents"}));
}

TEST(SurveyKindsTest, MarkerColoursByTheConsoleProgramsNames) {
    struct Case {
        const char *name;
        std::optional<Rgb> colour;
    };
    // Names match exactly, case included: "red" gives a colour while "Red" gives none. An unknown
    // or empty name yields an empty optional, not a default colour.
    for (const Case &c : {Case{"red", Rgb{255, 0, 0}}, Case{"green", Rgb{0, 255, 0}}, Case{"blue", Rgb{0, 0, 255}},
                          Case{"yellow", Rgb{255, 255, 0}}, Case{"cyan", Rgb{0, 255, 255}},
                          Case{"magenta", Rgb{255, 0, 255}}, Case{"white", Rgb{255, 255, 255}},
                          Case{"Red", std::nullopt}, Case{"", std::nullopt}, Case{"black", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        const std::optional<Colour> colour = prospectra::markerColourNamed(c.name);
        // Once both sides agree on whether there is a colour, testing one of them is enough before
        // both are dereferenced below.
        ASSERT_EQ(colour.has_value(), c.colour.has_value());
        if (colour) {
            EXPECT_EQ(rgbOf(*colour), *c.colour);
        }
    }
}
