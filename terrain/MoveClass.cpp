/*
 * Reads movement classes from definition text and works out where a unit of one class can stand on
 * a Ground. readMoveClasses yields the classes, findMoveClass picks one by name, and
 * standablePositions applies its depth, slope and footprint limits. That last function first
 * judges each cell alone, then fits the footprint over the cells that passed.
 */
#include "terrain/MoveClass.h"

#include <algorithm>
#include <charconv>

#include "base/AsciiCase.h"
#include "tdf/TdfSections.h"

namespace prospectra {

namespace {

// Leaves `into` as it was when the key is missing or its text is not a number to the last
// character, so the caller's starting value serves as the default: "12" is taken, "12 px" is not.
void readNumber(const TdfSection &section, std::string_view key, int32_t &into) {
    const std::optional<std::string> text = section.field(key);
    if (!text)
        return;
    // The game writes whole numbers; a fraction is cut as the game's own reader would.
    double value = 0;
    const char *first = text->data(), *last = text->data() + text->size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Clamped before the cast, since a value such as 3e9 does not fit an int32_t; it becomes
    // 1000000.
    if (error == std::errc() && end == last)
        into = int32_t(std::clamp(value, -1e6, 1e6));
}

} // namespace

std::optional<std::vector<MoveClass>> readMoveClasses(std::string_view text) {
    const std::optional<TdfSection> file = readTdfSections(text);
    if (!file)
        return std::nullopt;
    std::vector<MoveClass> classes;
    for (const TdfSection &section : file->children) {
        const std::optional<std::string> name = section.field("Name");
        if (!name || name->empty())
            continue;
        MoveClass moveClass;
        moveClass.name = *name;
        readNumber(section, "FootprintX", moveClass.footprintX);
        readNumber(section, "FootprintZ", moveClass.footprintZ);
        readNumber(section, "MaxSlope", moveClass.maxSlope);
        readNumber(section, "MaxWaterSlope", moveClass.maxWaterSlope);
        readNumber(section, "MinWaterDepth", moveClass.minWaterDepth);
        readNumber(section, "MaxWaterDepth", moveClass.maxWaterDepth);
        // A footprint wider than any map would make nothing standable; one as wide as a map says the same.
        moveClass.footprintX = std::clamp(moveClass.footprintX, 1, 4096);
        // The lower bound matters too: with 0, the test run >= fz in standablePositions would hold
        // for a run of 0, and impassable cells would stand.
        moveClass.footprintZ = std::clamp(moveClass.footprintZ, 1, 4096);
        classes.push_back(std::move(moveClass));
    }
    return classes;
}

// The first of several classes with the name wins. The pointer leads into `classes`, so it lasts
// only while that vector is left unchanged.
const MoveClass *findMoveClass(const std::vector<MoveClass> &classes, std::string_view name) {
    for (const MoveClass &moveClass : classes)
        if (sameIgnoringAsciiCase(moveClass.name, name))
            return &moveClass;
    return nullptr;
}

std::vector<uint8_t> standablePositions(const Ground &ground, const MoveClass &moveClass,
                                        const std::vector<uint8_t> &blocked) {
    const int32_t width = ground.width, height = ground.height;
    const size_t cells = size_t(width) * size_t(height);
    std::vector<uint8_t> passable(cells, 0);
    if (!ground.seaLevelKnown())
        return passable;
    const int32_t sea = ground.seaLevel;
    const int32_t landSlope = std::min(moveClass.maxSlope, moveClass.maxWaterSlope);
    const auto heightAt = [&](int32_t x, int32_t y) { return int32_t(ground.heights[size_t(y) * size_t(width) + size_t(x)]); };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (ground.kinds[at] == CellKind::Void || (at < blocked.size() && blocked[at]))
                continue;
            // A cell is judged by its own height and those to the right, below and diagonally
            // between; neighbours beyond the map's edge are left out.
            int32_t low = heightAt(x, y), high = low;
            for (const auto &[dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                if (x + dx < width && y + dy < height) {
                    low = std::min(low, heightAt(x + dx, y + dy));
                    high = std::max(high, heightAt(x + dx, y + dy));
                }
            // Depth is sea level minus height. With sea level 75 and depths 5 to 20, low must be
            // at least 55 and high at most 70.
            if (low < sea - moveClass.maxWaterDepth || high > sea - moveClass.minWaterDepth)
                continue;
            // One height below the sea is enough for the water limit; wholly dry cells take the
            // stricter of the two slopes.
            const int32_t limit = low >= sea ? landSlope : moveClass.maxWaterSlope;
            if (high - low > limit)
                continue;
            passable[at] = 1;
        }

    // A position stands when its whole footprint does: first the runs of passable cells along each row,
    // then the runs of such positions down each column.
    const int32_t fx = moveClass.footprintX, fz = moveClass.footprintZ;
    std::vector<uint8_t> rowFits(cells, 0);
    for (int32_t y = 0; y < height; ++y) {
        int32_t run = 0;
        // Walked from the right so that run counts the passable cells from x onward. With a
        // footprint of 2, the row 1 1 0 1 gives 1 0 0 0: the last cell fails because the footprint
        // would hang over the edge.
        for (int32_t x = width - 1; x >= 0; --x) {
            run = passable[size_t(y) * size_t(width) + size_t(x)] ? run + 1 : 0;
            rowFits[size_t(y) * size_t(width) + size_t(x)] = run >= fx;
        }
    }
    std::vector<uint8_t> standable(cells, 0);
    for (int32_t x = 0; x < width; ++x) {
        int32_t run = 0;
        for (int32_t y = height - 1; y >= 0; --y) {
            run = rowFits[size_t(y) * size_t(width) + size_t(x)] ? run + 1 : 0;
            standable[size_t(y) * size_t(width) + size_t(x)] = run >= fz;
        }
    }
    return standable;
}

} // namespace prospectra
