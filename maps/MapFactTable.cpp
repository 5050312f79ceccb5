#include "maps/MapFactTable.h"

namespace prospectra {

namespace {

// The rows with a place of the given kind, by that place. The table's test holds the places of each kind
// to 0, 1, 2 ... without a gap.
template <int MapFactRow::*Place, std::size_t Count> std::array<const MapFactRow *, Count> inOrderOf() {
    std::array<const MapFactRow *, Count> rows{};
    for (const MapFactRow &row : kMapFactRows)
        if (row.*Place >= 0 && std::size_t(row.*Place) < Count)
            rows[std::size_t(row.*Place)] = &row;
    return rows;
}

} // namespace

const std::array<MapFactField, kMapFactFieldCount> &mapFactFields() {
    static const std::array<MapFactField, kMapFactFieldCount> fields = [] {
        std::array<MapFactField, kMapFactFieldCount> all{};
        std::size_t at = 0;
        for (const MapFactRow &row : kMapFactRows) {
            all[at++] = row.field;
            if (row.second.member)
                all[at++] = row.second;
        }
        return all;
    }();
    return fields;
}

std::array<const MapFactRow *, kPaneFactCount> mapFactsInPaneOrder() {
    return inOrderOf<&MapFactRow::panePlace, kPaneFactCount>();
}

std::array<const MapFactRow *, kPageFactColumnCount> mapFactsInPageOrder() {
    return inOrderOf<&MapFactRow::pagePlace, kPageFactColumnCount>();
}

const MapFactRow *mapFactTitlingPageRows() {
    for (const MapFactRow &row : kMapFactRows)
        if (row.onPage == MapFactOnPage::RowTitle)
            return &row;
    return nullptr;
}

} // namespace prospectra
