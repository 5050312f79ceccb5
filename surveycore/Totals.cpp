/*
 * Counts the cells of a map whose features are in a database, divides them among the start
 * positions by straight line and, where lands are given, by land, and writes the result as one
 * line of JSON. countMatchingCells first sets up all the empty shares, then feeds them in a single
 * pass over the cells and groups the spots at the end. totalsLine only formats these totals and
 * relies on their lists running in step: players by player count, shares by start. Other functions
 * supply the inputs, namely starts, movement classes and blocked cells, and appendTotalsLine puts
 * the finished line at the end of a file.
 */
#include "surveycore/Totals.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <optional>

#include "base/FileAccess.h"
#include "base/FileNameRule.h"
#include "base/Utf8Text.h"
#include "mapcollection/MapOta.h"
#include "surveycore/FeatureWeights.h"

namespace prospectra {

namespace {

// Seven characters hold the backslash, the u, four hex digits and the terminating zero; an
// unsigned char never needs more. Code 0x1f gives the digits 001f.
void appendEscape(std::string &out, unsigned char code) {
    char escape[7];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    out += escape;
}

std::string shareFields(const StartShare &share) {
    return "\"number\":" + std::to_string(share.start.number) + ",\"x\":" + std::to_string(share.start.x) +
           ",\"y\":" + std::to_string(share.start.y) + ",\"cells\":" + std::to_string(share.cells) +
           ",\"total\":" + std::to_string(share.total);
}

// The text is already a number such as 0.714 and goes out without quotes. Where there is no
// fairness, the empty text would leave a hole in the JSON, so null stands in for it.
std::string fairnessJson(const std::vector<StartShare> &shares) {
    const std::string text = fairnessText(shares);
    return text.empty() ? "null" : text;
}

// Unknown shares and shares without a ratio both end as null.
std::string fairnessJson(const std::optional<std::vector<StartShare>> &shares) {
    return shares ? fairnessJson(*shares) : "null";
}

// Keeps the decimal even for whole values: 3 becomes "3.0".
std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A share by land as every object of the line writes it: {"cells":N,"total":N}, or null where unknown.
std::string byLandJson(const std::optional<std::vector<StartShare>> &shares, size_t i) {
    if (!shares)
        return "null";
    return "{\"cells\":" + std::to_string((*shares)[i].cells) + ",\"total\":" + std::to_string((*shares)[i].total) +
           "}";
}

// Start i's figures by land: its share and whether it is an island.
std::string startByLandFields(const CellTotals::ByLand &land, size_t i) {
    // Null says that the reach is unknown, which a reader must be able to tell from false, a start
    // known not to be an island.
    const std::string island = land.islands ? ((*land.islands)[i] ? "true" : "false") : "null";
    return "\"byLand\":" + byLandJson(land.shares, i) + ",\"island\":" + island;
}

// What the land adds to start i's object.
std::string landFields(const CellTotals &totals, size_t i) {
    const MapStart &start = totals.shares[i].start;
    size_t spots = 0;
    // Rebuilt in the order of the shares, so that the index nearestStartTo returns can be compared
    // with i. Each spot thus counts for exactly one start.
    std::vector<MapStart> starts;
    for (const StartShare &share : totals.shares)
        starts.push_back(share.start);
    for (const Spot &spot : totals.spots)
        spots += nearestStartTo(starts, spot.x, spot.y) == i;
    std::string nearest;
    for (double distance : nearestSpotDistances(start, totals.spots))
        nearest += (nearest.empty() ? "" : ",") + oneDecimal(distance);
    // front() needs at least one land; totalsLine calls this only when landGiven is set, which
    // happens only for a list of lands that is not empty.
    return ",\"spots\":" + std::to_string(spots) + ",\"nearestSpots\":[" + nearest + "]," +
           startByLandFields(totals.byLand.front(), i);
}

// Each player count's object; `straightLine` adds the straight-line figures, which no class changes.
std::string playersJson(const CellTotals &totals, const CellTotals::ByLand &land, bool straightLine) {
    // land.players runs parallel to totals.players, so p picks the same player count in both, and
    // i the same start within it.
    std::string players;
    for (size_t p = 0; p < totals.players.size(); ++p) {
        const CellTotals::PlayerCount &count = totals.players[p];
        std::string shares;
        for (size_t i = 0; i < count.shares.size(); ++i) {
            const StartShare &share = count.shares[i];
            shares += (i ? "," : "") + std::string("{\"number\":") + std::to_string(share.start.number) +
                      (straightLine ? ",\"cells\":" + std::to_string(share.cells) +
                                          ",\"total\":" + std::to_string(share.total)
                                    : std::string()) +
                      ",\"byLand\":" + byLandJson(land.players[p], i) + "}";
        }
        players += (players.empty() ? "" : ",") + std::string("{\"count\":") + std::to_string(count.count) +
                   (straightLine ? ",\"fairness\":" + fairnessJson(count.shares) : std::string()) +
                   ",\"fairnessByLand\":" + fairnessJson(land.players[p]) + ",\"starts\":[" + shares + "]}";
    }
    return players;
}

// A land without a movement class writes null. Otherwise jsonString adds the quotes itself.
std::string moveClassJson(const CellTotals::ByLand &land) {
    return land.moveClass ? jsonString(*land.moveClass) : std::string("null");
}

// Every land's figures by land, each as the line writes those of the first.
std::string landByClassJson(const CellTotals &totals) {
    // The first land is listed here as well, although its figures also stand outside this list, so
    // a reader finds all classes in one place. The straight-line figures are left out, being the
    // same for every class.
    std::string classes;
    for (const CellTotals::ByLand &land : totals.byLand) {
        std::string starts;
        for (size_t i = 0; i < totals.shares.size(); ++i)
            starts += (i ? "," : "") + std::string("{\"number\":") + std::to_string(totals.shares[i].start.number) +
                      "," + startByLandFields(land, i) + "}";
        classes += (classes.empty() ? "{" : ",{") + std::string("\"moveClass\":") + moveClassJson(land) +
                   ",\"starts\":[" + starts + "],\"fairnessByLand\":" + fairnessJson(land.shares) +
                   ",\"players\":[" + playersJson(totals, land, false) + "]}";
    }
    return "[" + classes + "]";
}

// count must lie between 0 and starts.size(), as the range is built from it unchecked. The result
// holds the first count starts in their order.
std::vector<StartShare> firstShares(const std::vector<MapStart> &starts, int count) {
    return emptyShares(std::vector<MapStart>(starts.begin(), starts.begin() + count));
}

// Counts the cell into the share of the territory by land that holds it.
void addByLand(std::vector<StartShare> &shares, const LandReach &reach, int32_t x, int32_t y, int64_t weight) {
    // The bounds are tested before ownerAt, since the cell comes from the map while the reach has
    // a width and height of its own.
    if (weight <= 0 || x < 0 || y < 0 || x >= reach.width || y >= reach.height)
        return;
    const uint8_t owner = reach.ownerAt(x, y);
    // An owner number outside the shares means that no start holds the cell: with two shares, 0
    // and 1 are counted and anything from 2 up is ignored.
    if (owner < shares.size()) {
        ++shares[owner].cells;
        shares[owner].total += weight;
    }
}

} // namespace

std::vector<MapStart> readMapStarts(prospectra::GameFiles &files, const std::string &mapName, int32_t width, int32_t height) {
    return readMapDescription(files, mapName, width, height).starts;
}

MapDescription readMapDescription(prospectra::GameFiles &files, const std::string &mapName, int32_t width,
                                  int32_t height) {
    // A map without a description is not an error: the caller gets an empty one, with no starts.
    const std::optional<std::string> ota = prospectra::readMapOta(files, mapName);
    if (!ota)
        return {};
    return {readStartPositions(*ota, width, height), readMapFacts(*ota)};
}

// A null land becomes an empty list, which leaves landGiven false and everything by land empty.
prospectra::Result<CellTotals> countMatchingCells(TNTFile &map, const FeatureDatabase &database,
                                                 const std::vector<MapStart> &starts, const MapLand *land) {
    return countMatchingCells(map, database, starts, land ? std::vector{land} : std::vector<const MapLand *>{});
}

prospectra::Result<CellTotals> countMatchingCells(TNTFile &map, const FeatureDatabase &database,
                                                 const std::vector<MapStart> &starts,
                                                 const std::vector<const MapLand *> &lands) {
    CellTotals totals;
    totals.shares = emptyShares(starts);
    std::vector<WeightedCell> weighted;
    // Per land, the reach of all starts and of each player count: null where unknown.
    std::vector<std::vector<const LandReach *>> reaches;
    if (!lands.empty()) {
        totals.landGiven = true;
        // The player counts of the first land serve for all lands; the others are asked below for
        // their reach at these same counts.
        for (int count : lands.front()->playerCounts)
            totals.players.push_back({count, firstShares(starts, count)});
    }
    for (const MapLand *land : lands) {
        // Both references point into vectors that grow on the next turn of the loop, so they must
        // not be kept beyond this one.
        CellTotals::ByLand &byLand = totals.byLand.emplace_back();
        std::vector<const LandReach *> &reach = reaches.emplace_back();
        byLand.moveClass = land->moveClass;
        // Entry 0 is the reach of all starts. When it is null, byLand.shares and byLand.islands
        // stay unset and are later written as null.
        reach.push_back(land->reachFor(starts.size()));
        if (reach.back()) {
            byLand.shares = emptyShares(starts);
            byLand.islands = reach.back()->island;
        }
        // The reach for totals.players[p] lands at index p + 1, behind that of all starts. An
        // unknown one is still pushed, as a null pointer and an empty optional, to keep the
        // indices in step.
        for (const CellTotals::PlayerCount &players : totals.players) {
            reach.push_back(land->reachFor(size_t(players.count)));
            byLand.players.push_back(reach.back() ? std::optional(firstShares(starts, players.count)) : std::nullopt);
        }
    }
    const auto add = [&](const FeatureRecord *record, int32_t x, int32_t y) {
        if (!record)
            return;
        // The comparison adds 1 or 0, so cells counts only weights above 0, while total adds each
        // record's weight as it is. Weights 5 and 0 give one cell and a total of 5.
        totals.cells += record->weight > 0;
        totals.total += record->weight;
        addToShares(totals.shares, x, y, record->weight);
        // The cells for the spots and the shares per player count are collected only when lands
        // were given; without them the pass ends here for the cell.
        if (lands.empty() || record->weight <= 0)
            return;
        weighted.push_back({x, y, record->weight});
        for (CellTotals::PlayerCount &players : totals.players)
            addToShares(players.shares, x, y, record->weight);
        // The optionals tested here were set exactly where the matching pointer in reaches is not
        // null, so each dereference is covered by its test.
        for (size_t k = 0; k < lands.size(); ++k) {
            CellTotals::ByLand &byLand = totals.byLand[k];
            if (byLand.shares)
                addByLand(*byLand.shares, *reaches[k][0], x, y, record->weight);
            for (size_t p = 0; p < byLand.players.size(); ++p)
                if (byLand.players[p])
                    addByLand(*byLand.players[p], *reaches[k][p + 1], x, y, record->weight);
        }
    };
    FeatureWeights weights(map.featureNames(), database);
    const int32_t width = map.width();
    for (int32_t y = 0; y < map.height(); ++y) {
        // The row's pointer is valid only until the next featureRow call, so the row is used up
        // before the loop goes on.
        if (const uint16_t *features = map.featureRow(y)) {
            for (int32_t x = 0; x < width; ++x)
                add(weights.record(features[x]), x, y);
            continue;
        }
        // A row the map cannot serve whole, as the drawing loop met it.
        for (int32_t x = 0; x < width; ++x) {
            const prospectra::Result<const std::string *> name = map.getAnimationNameAt(int64_t(y) * width + x);
            if (!name)
                return name.error();
            // No feature, an empty name and a name the database lacks all arrive at add as null
            // and count nothing.
            add(*name && !(*name)->empty() ? database.find(**name) : nullptr, x, y);
        }
    }
    // Grouping needs all weighted cells at once, so it waits for the end of the pass. Without
    // lands the list is empty.
    totals.spots = groupSpots(weighted);
    return totals;
}

prospectra::Result<std::vector<MoveClass>> loadMoveClasses(prospectra::GameFiles &files) {
    const std::string where = std::string("gamedata\\") + kMoveInfoName;
    const std::string fallback = ": reach by land counts every land cell";
    prospectra::Result<prospectra::GameFiles::File> found = files.open("gamedata", kMoveInfoName);
    if (!found)
        return prospectra::Error{{}, "No movement classes: " + found.error().text() + fallback};
    std::istream *stream = found->get();
    if (!stream)
        return prospectra::Error{{}, "No movement classes " + where + " in the game's files" + fallback};
    // The game's file is a few kilobytes; a file far beyond that is something else under its name.
    constexpr std::streamsize kLargest = 1 << 20;
    // One byte more than the limit is asked for, to tell a file of exactly 1048576 bytes, which is
    // accepted, from a longer one, which fills the extra byte and is refused below.
    std::string text(size_t(kLargest) + 1, '\0');
    stream->read(text.data(), kLargest + 1);
    text.resize(size_t(stream->gcount()));
    std::optional<std::vector<MoveClass>> classes;
    // Only the text before the first zero byte is parsed; without one, find gives npos and substr
    // takes everything. A file over the limit skips the parse and ends in the same error as one
    // that is no definition file.
    if (text.size() <= size_t(kLargest))
        classes = readMoveClasses(text.substr(0, text.find('\0')));
    if (!classes)
        return prospectra::Error{{}, "No movement classes in " + where + " (not a definition file)" + fallback};
    return *std::move(classes);
}

// There is no cell-by-cell fallback as in countMatchingCells: a single refused row ends the call
// with an error.
prospectra::Result<std::vector<uint8_t>> blockedCellsOf(TNTFile &map, const BlockingFeatures &features) {
    // Negative sizes become 0, so that the multiplication in reserve cannot turn them into a huge
    // count.
    const int32_t width = std::max(map.width(), 0), height = std::max(map.height(), 0);
    std::vector<uint16_t> numbers;
    numbers.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height && width > 0; ++y) {
        const uint16_t *row = map.featureRow(y);
        if (!row)
            return prospectra::Error{"TNTFile::getAnimationNameAt", "Bad stream"};
        // The numbers are copied because each featureRow call invalidates the row before it, while
        // blockedCells looks cells up through the function passed to it after all rows are read.
        numbers.insert(numbers.end(), row, row + width);
    }
    // Looked up once per feature of the map's name table, not once per cell.
    const std::vector<std::string> &names = map.featureNames();
    std::vector<std::optional<BlockingFeature>> byNumber(names.size());
    for (size_t n = 0; n < names.size(); ++n) {
        // The two databases carry a feature's width and depth in the weight field. One of them is
        // enough to make it block, the missing side counting as 1: width 3 without a depth gives 3
        // x 1. Sizes are held within 1 to 64, so 0 becomes 1 and 200 becomes 64. A feature in
        // neither stays empty and blocks nothing.
        const FeatureRecord *wide = features.widths.find(names[n]);
        const FeatureRecord *deep = features.depths.find(names[n]);
        if (wide || deep)
            byNumber[n] = BlockingFeature{std::clamp(wide ? wide->weight : 1, 1, 64),
                                          std::clamp(deep ? deep->weight : 1, 1, 64)};
    }
    return blockedCells(width, height, [&](int32_t x, int32_t y) -> std::optional<BlockingFeature> {
        const uint16_t number = numbers[size_t(y) * size_t(width) + size_t(x)];
        // A number beyond the name table means no feature on the cell, so it blocks nothing.
        return number < byNumber.size() ? byNumber[number] : std::nullopt;
    });
}

// Accepts any bytes, not only valid UTF-8, and returns the string with its quotes.
std::string jsonString(std::string_view bytes) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            // A valid UTF-8 sequence is copied whole. A byte that starts none is escaped by its
            // own value, so a lone 0xE9 becomes the escape for 00e9, and the scan resumes at the
            // very next byte.
            if (const size_t length = utf8SequenceAt(bytes, i)) {
                out.append(bytes.substr(i, length));
                i += length;
            } else {
                appendEscape(out, c);
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // JSON forbids bare control characters in a string; those without a short form above,
            // such as 0x01, get the numeric escape.
            if (c < 0x20) appendEscape(out, c);
            else out += char(c);
        }
        ++i;
    }
    return out + "\"";
}

std::string totalsLine(const std::string &mapName, const FeatureFilter &filter, size_t definitions,
                       const CellTotals &totals) {
    std::string starts;
    for (size_t i = 0; i < totals.shares.size(); ++i)
        starts += (starts.empty() ? "{" : ",{") + shareFields(totals.shares[i]) +
                  (totals.landGiven ? landFields(totals, i) : std::string()) + "}";
    std::string land;
    if (totals.landGiven) {
        // The first land supplies the figures by land that stand directly in the line.
        const CellTotals::ByLand &first = totals.byLand.front();
        std::string spots;
        for (const Spot &spot : totals.spots)
            spots += (spots.empty() ? "{\"x\":" : ",{\"x\":") + oneDecimal(spot.x) + ",\"y\":" + oneDecimal(spot.y) +
                     ",\"cells\":" + std::to_string(spot.cells) + ",\"total\":" + std::to_string(spot.total) + "}";
        land = ",\"spots\":[" + spots + "]" + ",\"fairnessByLand\":" + fairnessJson(first.shares) +
               ",\"players\":[" + playersJson(totals, first, true) + "]" + ",\"moveClass\":" + moveClassJson(first);
        // With a single land the list would only repeat what the line already says, so it appears
        // from two lands on.
        if (totals.byLand.size() > 1)
            land += ",\"landByClass\":" + landByClassJson(totals);
    }
    // The line ends with its own newline, so lines appended one after another each stay a complete
    // object.
    return "{\"map\":" + jsonString(mapName) + ",\"key\":" + jsonString(filter.key) +
           ",\"value\":" + jsonString(filter.value) + ",\"report\":" + jsonString(filter.report) +
           ",\"definitions\":" + std::to_string(definitions) + ",\"cells\":" + std::to_string(totals.cells) +
           ",\"total\":" + std::to_string(totals.total) + ",\"starts\":[" + starts + "],\"fairness\":" +
           fairnessJson(totals.shares) + land + "}\n";
}

// The name is checked before anything is opened, so a refused name leaves the disk untouched.
prospectra::Result<void> appendTotalsLine(const std::string &fileName, const std::string &line) {
    if (const std::optional<std::string> problem = prospectra::pathProblemHere(fileName))
        return prospectra::Error{fileName, "Not a name for a file: " + *problem};
    // A short write would leave half a line that the next run's line continues: report it, as no retry
    // could join the two halves again.
    switch (prospectra::appendInOneWrite(fileName, line)) {
    case prospectra::Appended::whole: return {};
    case prospectra::Appended::notOpened: return prospectra::Error{fileName, "Unable to open file for writing"};
    // Leaves the switch for the error below, keeping a failed write apart from a file that could
    // not be opened.
    case prospectra::Appended::notWhole: break;
    }
    return prospectra::Error{fileName, "Error while writing file"};
}

} // namespace prospectra
