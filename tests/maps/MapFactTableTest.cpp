// The map facts as the design gives them: one case per row of the table, every field that a reader of the
// table uses, and each .ota key read into its own fact.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "maps/MapFactTable.h"

using namespace prospectra;

namespace {

// What one row of the table should hold, spelled out by hand and compared by position with the row
// of the same index in kMapFactRows.
struct FactCase {
    std::string caption; // in the pane and as the page column's heading; empty for none
    // One key, or two for a row that joins two fields, in the order of the row's field and second.
    // The first also labels failures, so the list must not be empty.
    std::vector<std::string> otaKeys;
    std::vector<std::string> jsonKeys;
    MapFactForm form;
    // Place in the pane counted from 0, or -1 for a fact the pane leaves out. It is independent of
    // the table's order: Wind stands after Solar in the table but has place 4, before Tidal at 5.
    int panePlace;
    bool ownLine;
    MapFactOnPage onPage;
    // Place among the page's columns counted from 0, or -1 for no column. Description has -1
    // although it is used on the page, because it titles the rows.
    int pagePlace;
};

// In the order of maps.json's "facts".
const std::vector<FactCase> kCases = {
    {"", {"missionname"}, {"missionName"}, MapFactForm::Text, -1, false, MapFactOnPage::None, -1},
    {"Description", {"missiondescription"}, {"description"}, MapFactForm::Text, 0, true, MapFactOnPage::RowTitle, -1},
    {"Planet", {"planet"}, {"planet"}, MapFactForm::Text, 1, false, MapFactOnPage::None, -1},
    {"Players", {"numplayers"}, {"players"}, MapFactForm::Text, 2, false, MapFactOnPage::LargestNumber, 0},
    {"Size", {"size"}, {"size"}, MapFactForm::Size, 3, false, MapFactOnPage::Area, 1},
    {"Tidal", {"tidalstrength"}, {"tidalStrength"}, MapFactForm::Text, 5, false, MapFactOnPage::Number, 3},
    {"Solar", {"solarstrength"}, {"solarStrength"}, MapFactForm::Text, 6, false, MapFactOnPage::None, -1},
    {"Wind", {"minwindspeed", "maxwindspeed"}, {"minWind", "maxWind"}, MapFactForm::Range, 4, false,
     MapFactOnPage::RangeMiddle, 2},
    {"Gravity", {"gravity"}, {"gravity"}, MapFactForm::Text, 7, false, MapFactOnPage::Number, 4},
    {"Lava", {"lavaworld"}, {"lavaWorld"}, MapFactForm::Switch, 8, false, MapFactOnPage::None, -1},
    {"Water damage", {"waterdoesdamage", "waterdamage"}, {"waterDoesDamage", "waterDamage"},
     MapFactForm::SwitchWithAmount, 9, false, MapFactOnPage::None, -1},
    {"Max units", {"maxunits"}, {"maxUnits"}, MapFactForm::Text, 10, false, MapFactOnPage::None, -1},
};

// The member pointer chooses which key is collected, so one function serves both the .ota and the
// JSON names. For Wind and otaKey the result is minwindspeed, maxwindspeed; for Planet it is
// planet alone.
std::vector<std::string> keysOf(const MapFactRow &row, std::string_view MapFactField::*key) {
    std::vector<std::string> keys{std::string(row.field.*key)};
    // A null member in second marks a row with a single field.
    if (row.second.member)
        keys.emplace_back(row.second.*key);
    return keys;
}

} // namespace

TEST(MapFactTable, EveryFactAsTheReadersUseIt) {
    // Stops the test when the sizes differ, because the loop uses one index for both tables.
    ASSERT_EQ(kMapFactRows.size(), kCases.size());
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const FactCase &expected = kCases[i];
        const MapFactRow &row = kMapFactRows[i];
        SCOPED_TRACE(expected.otaKeys.front());
        EXPECT_EQ(row.caption, expected.caption);
        EXPECT_EQ(keysOf(row, &MapFactField::otaKey), expected.otaKeys);
        EXPECT_EQ(keysOf(row, &MapFactField::jsonKey), expected.jsonKeys);
        EXPECT_EQ(row.form, expected.form);
        EXPECT_EQ(row.panePlace, expected.panePlace);
        EXPECT_EQ(row.ownLine, expected.ownLine);
        EXPECT_EQ(row.onPage, expected.onPage);
        EXPECT_EQ(row.pagePlace, expected.pagePlace);
    }
}

// Rows are flattened into their fields, a second field directly after the first: twelve rows, of
// which Wind and Water damage have two fields, give fourteen keys.
TEST(MapFactTable, FieldsInTheOrderOfMapsJson) {
    std::vector<std::string> keys;
    for (const MapFactField &field : mapFactFields())
        keys.emplace_back(field.jsonKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"missionName", "description", "planet", "players", "size",
                                              "tidalStrength", "solarStrength", "minWind", "maxWind", "gravity",
                                              "lavaWorld", "waterDoesDamage", "waterDamage", "maxUnits"}));
}

// A fact of its own for every key: a row that pointed two keys at one member, or read one key into
// another's member, would show one fact twice and lose the other.
TEST(MapFactTable, EachOtaKeyIsReadIntoItsOwnFact) {
    const auto &fields = mapFactFields();
    // Compares each pair of fields once; two equal member pointers would mean that two keys share
    // one fact.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            EXPECT_NE(fields[i].member, fields[j].member) << fields[i].otaKey << " and " << fields[j].otaKey;
    for (const MapFactField &field : fields) {
        SCOPED_TRACE(std::string(field.otaKey));
        // Ends the test on a null member pointer, since reading a fact through it below would be
        // undefined.
        ASSERT_NE(field.member, nullptr);
        // In another case than the table's: the game's files mix them.
        std::string key(field.otaKey);
        // The cast keeps toupper within its permitted range for any char value. The key planet
        // becomes Planet.
        key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
        // A header with this one key and nothing else. The value is a word even for keys such as
        // numplayers, so the reader is expected to hand over the text as it stands.
        const MapFacts facts = readMapFacts("[GlobalHeader]\n{\n" + key + "=Said;\n}\n");
        // Looks at all the facts, not just the one set: for Planet=Said the planet must be "Said"
        // and the other thirteen must have no value, which is different from an empty text.
        for (const MapFactField &other : mapFactFields())
            EXPECT_EQ(facts.*other.member, other.member == field.member ? std::optional<std::string>("Said")
                                                                        : std::nullopt)
                << other.otaKey;
    }
}

// The places are checked through the order of the captions, so the first name in each expected
// list is the row with place 0. The null checks come before each row is read.
TEST(MapFactTable, PlacesRunFromZeroWithoutAGap) {
    std::vector<std::string> pane, page;
    for (const MapFactRow *row : mapFactsInPaneOrder()) {
        ASSERT_NE(row, nullptr);
        pane.emplace_back(row->caption);
    }
    for (const MapFactRow *row : mapFactsInPageOrder()) {
        ASSERT_NE(row, nullptr);
        page.emplace_back(row->caption);
    }
    // Eleven of the twelve rows appear; the missionname row has place -1 and no caption.
    EXPECT_EQ(pane, (std::vector<std::string>{"Description", "Planet", "Players", "Size", "Wind", "Tidal", "Solar",
                                              "Gravity", "Lava", "Water damage", "Max units"}));
    // Only rows with a page place appear, in that order: Wind, eighth in the table, comes third
    // here through its place 2.
    EXPECT_EQ(page, (std::vector<std::string>{"Players", "Size", "Wind", "Tidal", "Gravity"}));
    // The row that titles the page's rows has no column place, so it is missing from the list
    // above and is asked for separately.
    ASSERT_NE(mapFactTitlingPageRows(), nullptr);
    EXPECT_EQ(mapFactTitlingPageRows()->field.otaKey, "missiondescription");
}
