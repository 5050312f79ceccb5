// The generated installation: deterministic, maps laid out as the map reader reads them, archives of the
// kinds the programs read, definitions in the game's hand-written style.
#include "DemoSupport.h"
#include "tests/common/TempDir.h"
#include "tagen/Installation.h"

#include "hpiutil/Archive.h"
#include "tests/common/RealData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using namespace prospectra;

namespace {

using demo_test::OtaView;
using demo_test::mapBytes;
using demo_test::readBytes;
using demo_test::TntView;

// Keys are paths relative to the root, so two installations in different temporary folders compare
// equal when their contents do. Only regular files are recorded; a folder that holds none leaves
// no trace in the result.
std::map<std::string, std::vector<uint8_t>> allFiles(const std::filesystem::path &root)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).string()] = readBytes(entry.path());
    return files;
}

// Asks for the installation with the third setting true; the tests of the full demo call
// generateInstallation or demoMaps themselves with false. The folder must be empty or not yet
// there, which is why callers pass a "game" folder inside a fresh temporary one.
prospectra::Installation generate(const std::filesystem::path &folder, uint64_t seed)
{
    return prospectra::generateInstallation({folder, seed, true});
}

// Every text file under "features" of one archive.
std::vector<std::string> definitionTexts(const std::filesystem::path &archive)
{
    std::vector<std::string> texts;
    // An archive that does not open gives an empty list, as does one without definitions. The
    // caller expects a non-empty list, so either case shows up as a failure there.
    const prospectra::Archive hpi = prospectra::Archive::open(archive);
    if (!hpi)
        return texts;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    // The number returned by getFiles is the place to go on from: 0 starts the listing and a
    // returned 0 ends it. Each call overwrites name, type and size, so an entry has to be used
    // before the next call.
    for (int32_t next = hpi.getFiles(0, name, &type, &size); next != 0; next = hpi.getFiles(next, name, &type, &size)) {
        // Searching backwards from position 0 can match only at the very start, so this keeps
        // paths that begin with "features\" and skips those that merely contain it.
        if (type != 0 || std::string(name).rfind("features\\", 0) != 0)
            continue;
        // The text's length comes from the size in the listing, so no terminating zero is needed.
        // An entry that cannot be opened is left out without a failure of its own.
        if (const prospectra::ArchivedFile data = hpi.openFile(name))
            texts.emplace_back(data.data(), size_t(size));
    }
    return texts;
}

TEST(DemoInstallation, SameSeedGivesIdenticalFilesAnotherSeedDoesNot)
{
    // Three separate folders, because the generator refuses one that already has files in it. Seed
    // 7 is used twice and seed 8 once.
    TempDir a, b, c;
    generate(a.path() / "game", 7);
    generate(b.path() / "game", 7);
    generate(c.path() / "game", 8);
    const auto first = allFiles(a.path() / "game");
    EXPECT_GE(first.size(), 12u);
    // Names and bytes must both match. Wrapping the comparison in EXPECT_TRUE keeps a failure from
    // printing the contents of the files.
    EXPECT_TRUE(first == allFiles(b.path() / "game"));
    const auto other = allFiles(c.path() / "game");
    // Another seed changes what is in the files, not how many there are. Only one map's terrain is
    // then required to differ; other files may be the same for both seeds.
    ASSERT_EQ(first.size(), other.size());
    EXPECT_NE(first.at("maps/Frost Bite.tnt"), other.at("maps/Frost Bite.tnt"));
}

TEST(DemoInstallation, EveryMapReadsBackAsGenerated)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    const auto installation = generate(game, 1);
    ASSERT_GE(installation.maps.size(), 6u);
    // Counts the maps marked as shadowed; the flag adds 0 or 1 for each map in the loop.
    int shadowed = 0;
    for (const auto &map : installation.maps) {
        SCOPED_TRACE(map.plan.container + ": " + map.plan.name);
        shadowed += map.shadowed;
        // The scratch file is written beside the game folder, not in it, so reading a map back
        // adds nothing to the installation under test.
        const auto bytes = mapBytes(game, map, folder.path());
        ASSERT_FALSE(bytes.empty());
        // The view throws when a header offset leads outside the file, which fails the test before
        // any field is compared.
        const TntView view(bytes);
        EXPECT_EQ(view.width, map.width);
        EXPECT_EQ(view.height, map.height);
        EXPECT_EQ(view.names, map.features.names);
        EXPECT_EQ(view.cellFeatures, map.features.cells);
        // Tiles are shared where the terrain repeats, and every tile number names a graphic.
        EXPECT_LT(view.tileCount, (view.width / 2) * (view.height / 2));
        // ASSERT rather than EXPECT: one wrong offset would make thousands of tile numbers wrong,
        // and the first is enough. Numbers count from zero, so the highest one allowed is
        // tileCount - 1.
        for (uint16_t t : view.tileNumbers)
            ASSERT_LT(t, view.tileCount);
    }
    EXPECT_EQ(shadowed, 1); // the archived edition of the map that also lies loose
}

// The archive's bytes with the outer encryption taken off (the operation is its own inverse).
std::vector<uint8_t> plainBytes(std::vector<uint8_t> bytes)
{
    // Byte 12 of the header holds the key. A zero there, or a file too short for the 20-byte
    // header, means there is nothing to undo and the bytes go back unchanged.
    const uint32_t b = bytes.size() >= 20 ? bytes[12] : 0;
    // The stored byte rotated left by two bits: 0x41 gives 0x104 | 0x01 = 0x105, and the cast to
    // eight bits leaves 0x05.
    const uint8_t key = uint8_t((b << 2) | (b >> 6));
    // The first 20 bytes are stored plain, since the key has to be read from them. Every later
    // byte is combined with the key and the low eight bits of its own position in the file: with
    // key 0x05, position 300 gives 300 & 255 = 44, so the mask is 0x05 ^ 0x2C = 0x29. Positions
    // therefore count from the start of the file, not from the end of the header.
    if (b != 0)
        for (size_t p = 20; p < bytes.size(); ++p)
            bytes[p] ^= uint8_t(key ^ (p & 255));
    return bytes;
}

// The compression method of the first chunk, or -1 when the archive holds no chunk.
int firstChunkMethod(const std::vector<uint8_t> &bytes)
{
    // Each compressed chunk begins with these four letters. In an encrypted archive they can be
    // found only after plainBytes has been applied.
    const std::string marker = "SQSH";
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    // The method is the sixth byte of the chunk, so at least six bytes must remain from the marker
    // on; a marker cut off by the end of the file counts as no chunk.
    return at == bytes.end() || bytes.end() - at < 6 ? -1 : int(at[5]);
}

TEST(DemoInstallation, ArchivesOfEveryKindOpenWithTheirCompressionAndEncryption)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    generate(game, 1);
    // What each archive is expected to be. The table covers encrypted and plain archives, both
    // compression methods and stored files.
    struct Case {
        const char *name;
        bool encrypted;
        int method; // of the first chunk; -1 for stored files, which have no chunks
    };
    for (const Case &c : {Case{"totala1.hpi", true, 1}, Case{"totala2.hpi", false, 2}, Case{"totala4.hpi", false, -1},
                          Case{"mappack1.ufo", false, 2}, Case{"Tropical Maps.ufo", false, 2},
                          Case{"ccdata.ccx", false, 2}, Case{"worlds.gpf", false, 2}, Case{"rev31.gp3", false, 2},
                          Case{"extras.gp3", false, 2}, Case{"TAMEChpi2000b.hpi", false, 2},
                          Case{"Tamechpi2000.hpi", false, 2}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(prospectra::Archive::open(game / c.name));
        const auto bytes = readBytes(game / c.name);
        ASSERT_GE(bytes.size(), 20u);
        // The four key bytes are joined with "or", so the archive counts as encrypted when at
        // least one of them is not zero.
        EXPECT_EQ(bool(bytes[12] | bytes[13] | bytes[14] | bytes[15]), c.encrypted);
        // plainBytes leaves an archive with a zero key alone, so the same call serves both kinds.
        EXPECT_EQ(firstChunkMethod(plainBytes(bytes)), c.method);
    }
}

TEST(DemoInstallation, DefinitionsAreWrittenInTheGamesHandStyle)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    generate(game, 1);
    // The counts run over all the archives together. Each style has to turn up somewhere in the
    // installation, not in every archive.
    int crlf = 0, lf = 0, missingSemicolon = 0, comments = 0;
    for (const char *name : {"totala1.hpi", "totala2.hpi", "ccdata.ccx", "worlds.gpf", "Tropical Maps.ufo",
                             "rev31.gp3", "extras.gp3"}) {
        const auto texts = definitionTexts(game / name);
        EXPECT_FALSE(texts.empty()) << name;
        // A text with at least one "\r\n" counts as CRLF, every other text as LF.
        for (const auto &text : texts) {
            (text.find("\r\n") != std::string::npos ? crlf : lf)++;
            comments += text.find("//") != std::string::npos;
            // The opening brace stands on a line of its own, indented by one tab. The pattern
            // begins at "\n", so it fits both kinds of line end.
            EXPECT_NE(text.find("\n\t{"), std::string::npos);
            // From each "=" the value is followed to the first semicolon, line end or slash.
            // "a=5;" stops at the semicolon and is not counted; "a=5" before a line end or a //
            // comment stops elsewhere and counts as a missing semicolon.
            for (size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1)) {
                const size_t end = text.find_first_of(";\r\n/", at);
                missingSemicolon += end != std::string::npos && text[end] != ';';
            }
        }
    }
    EXPECT_GT(crlf, 0);
    EXPECT_GT(lf, 0);
    EXPECT_GT(comments, 0);
    EXPECT_GT(missingSemicolon, 0);
}

TEST(DemoInstallation, FullDemoPlansEightToTwelveMapsOfTheGamesSizes)
{
    // Only the plans are looked at here; no file is written.
    const auto maps = prospectra::demoMaps(false);
    EXPECT_GE(maps.size(), 8u);
    EXPECT_LE(maps.size(), 12u);
    std::set<std::string> names, containers;
    // The smallest size starts far above any map's, so the first map always replaces it. Width and
    // height both enter the two extremes.
    int spaced = 0, smallest = 1 << 30, largest = 0;
    for (const auto &m : maps) {
        // insert reports false for a name already in the set, so this is the check that no two
        // plans share a name.
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
        // A tile covers two by two cells, so an odd side would leave a row or column of cells
        // without a whole tile.
        EXPECT_EQ(m.width % 2, 0);
        EXPECT_EQ(m.height % 2, 0);
        spaced += m.name.find(' ') != std::string::npos;
        smallest = std::min({smallest, m.width, m.height});
        largest = std::max({largest, m.width, m.height});
        containers.insert(m.container);
    }
    EXPECT_GE(spaced, 2);
    EXPECT_EQ(smallest, 64);
    EXPECT_EQ(largest, 1024);
    // The set compares names exactly, upper and lower case included.
    for (const char *c : {"TAMEChpi2000b.hpi", "Tamechpi2000.hpi", "maps", "mappack1.ufo", "ccdata.ccx", "worlds.gpf"})
        EXPECT_TRUE(containers.count(c)) << c;
}

// OtaView throws on a line that does not fit the layout, so a malformed description fails the
// calling test here.
OtaView otaOf(const std::vector<uint8_t> &bytes) { return OtaView(std::string(bytes.begin(), bytes.end())); }

// The description beside every map, loose ones too, states the map's facts and its start positions, and the
// positions lie on the map: off the map, the front-end would drop every ring of it.
TEST(DemoInstallation, MapDescriptionsStateTheFactsAndStartsOnTheMap)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    const auto installation = generate(game, 1);
    for (const auto &map : installation.maps) {
        SCOPED_TRACE(map.plan.container + ": " + map.plan.name);
        const auto bytes = mapBytes(game, map, folder.path(), ".ota");
        ASSERT_FALSE(bytes.empty());
        const OtaView ota = otaOf(bytes);
        // Collecting the line ends in a set leaves one element only when the file uses the same
        // kind throughout.
        EXPECT_EQ(std::set<std::string>(ota.lineEnds.begin(), ota.lineEnds.end()).size(), 1u);

        const auto &facts = map.facts;
        // The size is stated in units of 32 cells: a map of 256 by 128 cells reads "8 x 4".
        const std::string size = std::to_string(map.width / 32) + " x " + std::to_string(map.height / 32);
        // The fields expected in the header, with their values as text. "waterdoesdamage" has no
        // fact of its own; it follows from the damage being above zero.
        const std::pair<const char *, std::string> header[] = {
            {"missionname", map.plan.name},
            {"missiondescription", size + ". " + facts.description},
            {"planet", facts.planet},
            {"tidalstrength", std::to_string(facts.tidalStrength)},
            {"solarstrength", std::to_string(facts.solarStrength)},
            {"lavaworld", facts.lavaWorld ? "1" : "0"},
            {"minwindspeed", std::to_string(facts.minWindSpeed)},
            {"maxwindspeed", std::to_string(facts.maxWindSpeed)},
            {"gravity", std::to_string(facts.gravity)},
            {"maxunits", std::to_string(facts.maxUnits)},
            {"waterdoesdamage", facts.waterDamage > 0 ? "1" : "0"},
            {"waterdamage", std::to_string(facts.waterDamage)},
            {"numplayers", prospectra::playerCounts(int(map.starts.size()))},
            {"size", size},
            {"SCHEMACOUNT", "1"},
        };
        // A field that is missing altogether makes value() throw, which ends the test instead of
        // reporting a mere difference.
        for (const auto &[name, value] : header)
            EXPECT_EQ(ota.value("GlobalHeader", name), value) << name;
        EXPECT_FALSE(facts.description.empty());
        EXPECT_LE(facts.minWindSpeed, facts.maxWindSpeed);

        const std::string specials = "GlobalHeader/Schema 0/specials";
        ASSERT_GE(map.starts.size(), 2u);
        ASSERT_LE(map.starts.size(), 10u);
        std::set<std::pair<int, int>> cells;
        for (size_t s = 0; s < map.starts.size(); ++s) {
            const std::string special = specials + "/special" + std::to_string(s);
            EXPECT_EQ(ota.value(special, "specialwhat"), "StartPos" + std::to_string(s + 1));
            // The file gives positions in units of 16 to a cell, and the whole-number division
            // drops the place within the cell: 1608 / 16 is cell 100. The file's Z is the map's y.
            const int x = std::stoi(ota.value(special, "XPos")) / 16, z = std::stoi(ota.value(special, "ZPos")) / 16;
            EXPECT_LT(x, map.width);
            EXPECT_LT(z, map.height);
            EXPECT_EQ(x, map.starts[s].x);
            EXPECT_EQ(z, map.starts[s].y);
            cells.insert({x, z});
        }
        // Two starts on the same cell would leave the set smaller than the list.
        EXPECT_EQ(cells.size(), map.starts.size());
        // Specials count from 0, so with four starts special3 is the last and special4 must have
        // no fields.
        EXPECT_TRUE(ota.namesIn(specials + "/special" + std::to_string(map.starts.size())).empty());
    }
}

// Field names, their order and the nesting as in a community map's description.
TEST(DemoInstallation, MapDescriptionsFollowTheLayoutOfTheGamesFiles)
{
    SKIP_WITHOUT_REALDATA();
    // The reference goes through the same reader as the generated files, so only names, order and
    // nesting are compared, not values.
    const OtaView real = otaOf(readBytes(std::filesystem::path(PROSPECTRA_REALDATA_DIR) / "maps" / "Acid Pools.ota"));
    TempDir folder;
    const auto game = folder.path() / "game";
    std::set<std::string> lineEnds;
    for (const auto &map : generate(game, 1).maps) {
        SCOPED_TRACE(map.plan.container + ": " + map.plan.name);
        const OtaView ota = otaOf(mapBytes(game, map, folder.path(), ".ota"));
        for (const char *section : {"GlobalHeader", "GlobalHeader/Schema 0",
                                    "GlobalHeader/Schema 0/specials/special0"})
            EXPECT_EQ(ota.namesIn(section), real.namesIn(section)) << section;
        // The first line end stands for the file; the test above checks that a description does
        // not mix them.
        lineEnds.insert(ota.lineEnds.front());
    }
    // Maps made on Windows and maps made elsewhere.
    EXPECT_EQ(lineEnds.size(), 2u);
}

TEST(DemoInstallation, PlayerCountsAreEvenNumbersUpToTheStartsAndAnOddCountLast)
{
    // Five starts give the even numbers 2 and 4, then 5 itself; four starts end at 4 without a
    // repeat. Two is the lowest count listed.
    const std::pair<int, const char *> cases[] = {
        {2, "2"}, {3, "2, 3"}, {4, "2, 4"}, {5, "2, 4, 5"}, {10, "2, 4, 6, 8, 10"},
    };
    for (const auto &[starts, counts] : cases)
        EXPECT_EQ(prospectra::playerCounts(starts), counts) << starts;
}

// A user comparing the demo maps by their facts sees them differ, from two players to ten.
TEST(DemoInstallation, FullDemoMapsDifferInTheirFacts)
{
    std::set<std::string> descriptions, planets;
    std::set<int> tidal, solar, wind, gravity, units, starts;
    // A set of bool reaches size 2 only when both answers occur among the maps.
    std::set<bool> lava, damage;
    for (const auto &plan : prospectra::demoMaps(false)) {
        const auto facts = prospectra::demoFacts(plan);
        // Descriptions must all be different, while the other facts may repeat as long as enough
        // distinct values occur.
        EXPECT_TRUE(descriptions.insert(facts.description).second) << plan.name;
        planets.insert(facts.planet);
        tidal.insert(facts.tidalStrength);
        solar.insert(facts.solarStrength);
        wind.insert(facts.maxWindSpeed);
        gravity.insert(facts.gravity);
        units.insert(facts.maxUnits);
        lava.insert(facts.lavaWorld);
        damage.insert(facts.waterDamage > 0);
        starts.insert(plan.starts);
    }
    for (const size_t distinct : {planets.size(), tidal.size(), solar.size(), wind.size(), gravity.size(), units.size()})
        EXPECT_GE(distinct, 3u);
    EXPECT_EQ(lava.size(), 2u);
    EXPECT_EQ(damage.size(), 2u);
    // The set is sorted, so its first and last elements are the fewest and the most starts of a
    // plan.
    EXPECT_EQ(*starts.begin(), 2);
    EXPECT_EQ(*starts.rbegin(), 10);
}

// The placer settles for start areas side by side when it finds none apart; the description's start
// positions must still leave each player room.
TEST(DemoInstallation, StartPositionsKeepTheirDistanceOnLand)
{
    struct Case {
        const char *what;
        int side;
        std::vector<prospectra::FeaturePlacer::Point> areas;
        // True when the areas already keep the distance and must come back as they went in.
        bool unchanged;
    };
    const Case cases[] = {
        {"ten areas on one cell of a large map", 256, std::vector<prospectra::FeaturePlacer::Point>(10, {128, 128}), false},
        {"two areas side by side on a small map", 64, {{20, 20}, {22, 21}}, false},
        {"areas apart stay where they are", 64, {{12, 12}, {50, 50}, {12, 50}}, true},
        {"a single area", 64, {{30, 30}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const prospectra::MapPlan plan{"Test", c.side, c.side, prospectra::World::Green, 0.3, 2, int(c.areas.size()), "maps"};
        // The fixed seed gives the same terrain on each run, so a failure can be repeated.
        const prospectra::HeightField terrain(plan, prospectra::Random(5));
        const auto starts = prospectra::spreadStarts(terrain, c.areas);
        // The loops below index both lists with the same number, so they must be equally long.
        ASSERT_EQ(starts.size(), c.areas.size());
        // The first area is the fixed point: it stays even when all ten areas lie on one cell, and
        // the others move away from it.
        EXPECT_EQ(starts[0].x, c.areas[0].x);
        EXPECT_EQ(starts[0].y, c.areas[0].y);
        // Finds the side of the smallest square grid with room for all the starts: ten need 4
        // columns, as 3 * 3 = 9 is too few. On a side of 256 the required spacing is then 256 / (2
        // * 4) = 32 cells; two starts on a side of 64 need 64 / (2 * 2) = 16.
        int columns = 1;
        while (columns * columns < int(c.areas.size()))
            ++columns;
        const int spacing = c.side / (2 * columns);
        for (size_t i = 0; i < starts.size(); ++i) {
            const bool moved = starts[i].x != c.areas[i].x || starts[i].y != c.areas[i].y;
            // In the crowded cases every start but the first has to move; in the others none may.
            EXPECT_EQ(moved, !c.unchanged && i > 0) << i;
            // Land is asked only of positions that were moved; one that stayed is where the caller
            // put it.
            EXPECT_TRUE(!moved || terrain.isLand(starts[i].x, starts[i].y)) << i;
            // Taking only earlier starts checks each pair once. Distances are compared squared, so
            // no root or rounding comes in.
            for (size_t j = 0; j < i; ++j) {
                const int dx = starts[i].x - starts[j].x, dy = starts[i].y - starts[j].y;
                EXPECT_GE(dx * dx + dy * dy, spacing * spacing) << i << " and " << j;
            }
        }
    }
}

// The demo as scripts/demo makes it: every start position stands on land with metal close by, so that no
// player of a demo map begins in the sea or with nothing to build from.
TEST(DemoInstallation, EveryStartIsOnLandNearMetal)
{
    constexpr int reach = 10; // cells
    TempDir folder;
    const auto game = folder.path() / "game";
    const prospectra::Installation installation = prospectra::generateInstallation({game, 1, false});
    std::set<std::string> metal; // the names of the features that carry metal
    // A definition without the field is passed over, and a value that is not a number reads as 0,
    // so neither counts as metal.
    for (const auto &definition : installation.definitions)
        if (const auto value = definition.field("metal"); value && std::atof(value->c_str()) > 0)
            metal.insert(definition.name);
    // With no metal feature known, every start below would fail and hide the real cause.
    ASSERT_FALSE(metal.empty());
    for (const auto &map : installation.maps) {
        const TntView view(mapBytes(game, map, folder.path()));
        for (size_t s = 0; s < map.starts.size(); ++s) {
            SCOPED_TRACE(map.plan.name + ", start " + std::to_string(s + 1));
            const auto [x, y] = map.starts[s];
            // This must hold before the height is read, since x and y become an index into the
            // cells.
            ASSERT_TRUE(x >= 0 && y >= 0 && x < view.width && y < view.height);
            // Strictly above: a cell exactly at sea level does not count as land.
            EXPECT_GT(view.heights[size_t(y) * size_t(view.width) + size_t(x)], prospectra::HeightField::seaLevel);
            bool metalNear = false;
            // The square around the start is cut off at the map's edges: with x = 3 the columns
            // run from 0 to 13.
            for (int cy = std::max(0, y - reach); cy <= std::min(view.height - 1, y + reach); ++cy)
                for (int cx = std::max(0, x - reach); cx <= std::min(view.width - 1, x + reach); ++cx) {
                    // A cell's feature is an index into this map's name table; a number beyond the
                    // table names no feature and is skipped. Within the square only a circle
                    // counts: 6 and 8 cells away is 36 + 64 = 100 and just inside, the corner at
                    // 10 and 10 is 200 and outside.
                    const uint16_t feature = view.cellFeatures[size_t(cy) * size_t(view.width) + size_t(cx)];
                    metalNear = metalNear || (feature < view.names.size() && metal.count(view.names[feature]) &&
                                              (cx - x) * (cx - x) + (cy - y) * (cy - y) <= reach * reach);
                }
            EXPECT_TRUE(metalNear);
        }
    }
}

TEST(DemoInstallation, RefusesAFolderThatIsNotEmpty)
{
    TempDir folder;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the generator looks at the folder.
    std::ofstream(folder.path() / "keep.txt") << "mine";
    // Here the folder itself is passed, not a new "game" folder in it. The refusal must also leave
    // the user's file in place.
    EXPECT_THROW(generate(folder.path(), 1), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "keep.txt"));
}

} // namespace
