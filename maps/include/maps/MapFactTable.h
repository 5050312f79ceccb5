#pragma once
// The facts of a map's .ota: everything that sets one apart, in one table that the .ota reader, the
// batch's maps.json and state, the front-end's facts pane and the gallery page all read. A new fact is one
// member of MapFacts and one row here, and its case in the table's test.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "maps/OtaFile.h"

namespace prospectra {

// One fact as the .ota names it and as maps.json and the batch's state name it.
struct MapFactField {
    std::optional<std::string> MapFacts::*member = nullptr;
    std::string_view otaKey;  // in the .ota's [GlobalHeader], matched without regard to case
    std::string_view jsonKey; // in the "facts" object of maps.json and of the batch's state
};

// How the facts pane and the gallery page write a row's facts.
enum class MapFactForm {
    Text,             // as written
    Switch,           // 1 and 0 as "yes" and "no", anything else as written
    Size,             // as written, and in the pane the map's cells after it when they are known
    Range,            // "low–high": the first field the low end, the second the high end
    SwitchWithAmount, // a switch, and the second field in brackets after it when given
};

// Where the gallery page shows a row, and by what its column sorts.
enum class MapFactOnPage {
    None,
    RowTitle,      // the title of the map's row
    Number,        // a column sorted by the number the fact is
    LargestNumber, // by the largest of the numbers in it ("2, 4, 10")
    Area,          // by the product of its two numbers ("32 x 23")
    RangeMiddle,   // by the middle of the range, what wind generators earn on average
};

struct MapFactRow {
    MapFactField field;
    MapFactField second; // a range's high end, a switch's amount; no member when the row has one field
    // The pane's name of the fact, and the gallery column's heading; empty for a fact the pane leaves out.
    std::string_view caption;
    MapFactForm form;
    // Place from 0 in the pane; -1 when it is left out.
    int panePlace;
    // The pane's own first line, the only entry that may wrap; the others are each kept on one line.
    bool ownLine;
    MapFactOnPage onPage;
    // Place from 0 among the page's fact columns, which follow the survey columns; -1 for none. A new
    // column goes last, so that a link to the page sorted by a column (#sort=N) still sorts by the same one.
    int pagePlace;
};

// In the order of maps.json's "facts", each row's first field before its second.
inline constexpr std::array<MapFactRow, 12> kMapFactRows{{
    {{&MapFacts::name, "missionname", "missionName"}, {}, "", MapFactForm::Text, -1, false, MapFactOnPage::None, -1},
    {{&MapFacts::description, "missiondescription", "description"}, {}, "Description", MapFactForm::Text, 0, true,
     MapFactOnPage::RowTitle, -1},
    {{&MapFacts::planet, "planet", "planet"}, {}, "Planet", MapFactForm::Text, 1, false, MapFactOnPage::None, -1},
    {{&MapFacts::players, "numplayers", "players"}, {}, "Players", MapFactForm::Text, 2, false,
     MapFactOnPage::LargestNumber, 0},
    {{&MapFacts::size, "size", "size"}, {}, "Size", MapFactForm::Size, 3, false, MapFactOnPage::Area, 1},
    {{&MapFacts::tidalStrength, "tidalstrength", "tidalStrength"}, {}, "Tidal", MapFactForm::Text, 5, false,
     MapFactOnPage::Number, 3},
    {{&MapFacts::solarStrength, "solarstrength", "solarStrength"}, {}, "Solar", MapFactForm::Text, 6, false,
     MapFactOnPage::None, -1},
    {{&MapFacts::minWind, "minwindspeed", "minWind"}, {&MapFacts::maxWind, "maxwindspeed", "maxWind"}, "Wind",
     MapFactForm::Range, 4, false, MapFactOnPage::RangeMiddle, 2},
    {{&MapFacts::gravity, "gravity", "gravity"}, {}, "Gravity", MapFactForm::Text, 7, false, MapFactOnPage::Number,
     4},
    {{&MapFacts::lavaWorld, "lavaworld", "lavaWorld"}, {}, "Lava", MapFactForm::Switch, 8, false,
     MapFactOnPage::None, -1},
    {{&MapFacts::waterDoesDamage, "waterdoesdamage", "waterDoesDamage"},
     {&MapFacts::waterDamage, "waterdamage", "waterDamage"}, "Water damage", MapFactForm::SwitchWithAmount, 9, false,
     MapFactOnPage::None, -1},
    {{&MapFacts::maxUnits, "maxunits", "maxUnits"}, {}, "Max units", MapFactForm::Text, 10, false,
     MapFactOnPage::None, -1},
}};

constexpr std::size_t kMapFactFieldCount = [] {
    std::size_t count = 0;
    for (const MapFactRow &row : kMapFactRows)
        count += row.second.member ? 2 : 1;
    return count;
}();
constexpr std::size_t kPaneFactCount = [] {
    std::size_t count = 0;
    for (const MapFactRow &row : kMapFactRows)
        count += row.panePlace >= 0 ? 1 : 0;
    return count;
}();
constexpr std::size_t kPageFactColumnCount = [] {
    std::size_t count = 0;
    for (const MapFactRow &row : kMapFactRows)
        count += row.pagePlace >= 0 ? 1 : 0;
    return count;
}();

// Every field of the rows, in the order of maps.json's "facts".
const std::array<MapFactField, kMapFactFieldCount> &mapFactFields();

// The rows the pane shows, in its order; the rows with a page column, in the page's order; the row whose
// fact titles a map's row on the page (null for none).
std::array<const MapFactRow *, kPaneFactCount> mapFactsInPaneOrder();
std::array<const MapFactRow *, kPageFactColumnCount> mapFactsInPageOrder();
const MapFactRow *mapFactTitlingPageRows();

} // namespace prospectra
