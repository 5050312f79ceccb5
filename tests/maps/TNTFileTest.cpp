#include "maps/TNTFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/Must.h"

using namespace prospectra;

namespace {

using Bytes = std::vector<uint8_t>;

void putI32(Bytes &b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

// A hand-built map: header, tile map, cell attributes, tile graphics, feature names, in that order.
struct MapBuilder {
    int32_t width = 4, height = 4;
    std::vector<uint16_t> tiles = {0, 1, 1, 0};    // (width/2) x (height/2) tile numbers
    std::vector<uint16_t> features;                // one per cell; 65535 = none when left empty
    std::vector<Bytes> graphics = {Bytes(1024, 255), alternating()};
    std::vector<std::string> names = {"rock", "tree"};

    static Bytes alternating() {
        Bytes g(1024);
        for (size_t i = 0; i < g.size(); ++i)
            g[i] = i % 2 ? 255 : 0;
        return g;
    }

    struct Layout {
        int32_t tileMap, attributes, graphics, names;
    };

    Bytes build(Layout *where = nullptr) const {
        Bytes b(48, 0);
        putI32(b, 0, 0x2000);
        putI32(b, 4, width);
        putI32(b, 8, height);
        Layout l{};
        l.tileMap = int32_t(b.size());
        for (uint16_t t : tiles)
            b.insert(b.end(), {uint8_t(t), uint8_t(t >> 8)});
        l.attributes = int32_t(b.size());
        for (int32_t i = 0; i < width * height; ++i) {
            const uint16_t f = size_t(i) < features.size() ? features[size_t(i)] : 0xFFFF;
            b.insert(b.end(), {uint8_t(7), uint8_t(f), uint8_t(f >> 8), uint8_t(9)}); // height, feature, unused
        }
        l.graphics = int32_t(b.size());
        for (const Bytes &g : graphics)
            b.insert(b.end(), g.begin(), g.end());
        l.names = int32_t(b.size());
        for (const std::string &n : names) {
            Bytes entry(132, 0);
            putI32(entry, 0, 0x55AA);
            std::copy(n.begin(), n.begin() + std::min<size_t>(n.size(), 128), entry.begin() + 4);
            b.insert(b.end(), entry.begin(), entry.end());
        }
        putI32(b, 12, l.tileMap);
        putI32(b, 16, l.attributes);
        putI32(b, 20, l.graphics);
        putI32(b, 24, int32_t(graphics.size()));
        putI32(b, 28, int32_t(names.size()));
        putI32(b, 32, l.names);
        if (where)
            *where = l;
        return b;
    }
};

std::istringstream streamOf(const Bytes &b) { return std::istringstream(std::string(b.begin(), b.end())); }

TEST(TNTFile, ReadsSizeTerrainAndFeatures) {
    MapBuilder m;
    m.features = {0, 1, 0xFFFF, 2, 1};
    m.names = {"rock", std::string(128, 'x')}; // the second name fills its field with no zero byte
    std::istringstream in = streamOf(m.build());
    TNTFile map;
    must(map.setStream(in));
    EXPECT_EQ(map.width(), 4);
    EXPECT_EQ(map.height(), 4);
    must(map.readTileAverages());
    EXPECT_EQ(map.tileAverages(), (std::vector<uint8_t>{255, 127}));

    // Tiles 0 1 / 1 0, each 2 x 2 cells: all 255, and 0/255 alternating averaging 127.
    const uint8_t terrain[4][4] = {{255, 255, 127, 127}, {255, 255, 127, 127}, {127, 127, 255, 255}, {127, 127, 255, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(must(map.getTerrainAt(x, y)), terrain[y][x]) << x << "," << y;

    const std::string *names[5] = {};
    for (int i = 0; i < 5; ++i)
        names[i] = must(map.getAnimationNameAt(i));
    ASSERT_NE(names[0], nullptr);
    EXPECT_EQ(*names[0], "rock");
    ASSERT_NE(names[1], nullptr);
    EXPECT_EQ(*names[1], std::string(128, 'x'));
    EXPECT_EQ(names[2], nullptr) << "65535";
    EXPECT_EQ(names[3], nullptr) << "not below the feature count";
    EXPECT_EQ(names[1], names[4]) << "same entry, same stored name";
    EXPECT_EQ(must(map.getAnimationNameAt(15)), nullptr);
}

TEST(TNTFile, NoFeatureNamesMeansNoFeatures) {
    MapBuilder m;
    m.features = {0, 1, 2};
    m.names.clear();
    std::istringstream in = streamOf(m.build());
    TNTFile map;
    must(map.setStream(in));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(must(map.getAnimationNameAt(i)), nullptr);
}

TEST(TNTFile, SetStreamAgainReplacesNames) {
    MapBuilder first, second;
    second.names = {"vent"};
    second.features = {0};
    std::istringstream a = streamOf(first.build()), b = streamOf(second.build());
    TNTFile map;
    must(map.setStream(a));
    ASSERT_EQ(map.featureNames().size(), 2u);
    must(map.setStream(b));
    EXPECT_EQ(map.featureNames(), std::vector<std::string>{"vent"});
    ASSERT_NE(must(map.getAnimationNameAt(0)), nullptr);
    EXPECT_EQ(*must(map.getAnimationNameAt(0)), "vent");
}

// Reads that the tables serve must behave as reads at the cells' own positions: requests outside the map's
// grid read whatever the file holds there.
TEST(TNTFile, CellsOutsideTheGridReadTheFileThere) {
    const Bytes b = MapBuilder().build();
    // The fifth "tile number" is the first cell attribute's bytes 0 and 1: height 7, feature low byte 0xFF.
    std::istringstream in = streamOf(b);
    TNTFile map;
    must(map.setStream(in));
    must(map.readTileAverages());
    try {
        must(map.getTerrainAt(0, 4));
        ADD_FAILURE() << "tile number 0xFF07 accepted";
    } catch (const Failed &e) {
        EXPECT_EQ(std::string(e.what()), "TNTFile::getTerrainAt: Index out of bounds");
    }
    // Cell 16 lies in the tile graphics: bytes 1 and 2 are 255 255.
    EXPECT_EQ(must(map.getAnimationNameAt(16)), nullptr);
}

struct ErrorCase {
    const char *name;
    std::function<void(Bytes &, const MapBuilder::Layout &)> corrupt;
    std::function<void(TNTFile &)> use; // after a successful setStream
    std::string message;
};

TEST(TNTFile, Errors) {
    const auto terrainAll = [](TNTFile &map) {
        must(map.readTileAverages());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                must(map.getTerrainAt(x, y));
    };
    const ErrorCase cases[] = {
        {"short header", [](Bytes &b, auto &) { b.resize(20); }, nullptr,
         "TNTFile::setStream: Bad stream while reading feature names"},
        {"names cut short", [](Bytes &b, auto &) { b.resize(b.size() - 1); }, nullptr,
         "TNTFile::setStream: Bad stream while reading feature names"},
        {"names beyond the end", [](Bytes &b, auto &) { putI32(b, 32, int32_t(b.size())); }, nullptr,
         "TNTFile::setStream: Bad stream while reading feature names"},
        {"negative feature count", [](Bytes &b, auto &) { putI32(b, 28, -1); }, nullptr,
         "TNTFile::setStream: Corrupt map header: negative feature count (-1)"},
        {"negative tile map position", [](Bytes &b, auto &) { putI32(b, 12, -2); }, nullptr,
         "TNTFile::setStream: Corrupt map header: negative tile map position (-2)"},
        {"negative width", [](Bytes &b, auto &) { putI32(b, 4, -4); }, nullptr,
         "TNTFile::setStream: Corrupt map header: negative width (-4)"},
        {"impossible feature count", [](Bytes &b, auto &) { putI32(b, 28, 2000000000); }, nullptr,
         "TNTFile::setStream: Corrupt map header: feature count 2000000000 exceeds what the map file can hold"},
        {"impossible tile count", [](Bytes &b, auto &) { putI32(b, 24, 1 << 30); },
         [](TNTFile &map) { must(map.readTileAverages()); },
         "TNTFile::readTileAverages: Corrupt map header: tile count 1073741824 exceeds what the map file can hold"},
        {"graphics beyond the end", [](Bytes &b, auto &) { putI32(b, 20, int32_t(b.size()) - 1000); },
         [](TNTFile &map) { must(map.readTileAverages()); },
         "TNTFile::setStream: Bad stream while reading map graphics"},
        {"terrain before averages", [](Bytes &, auto &) {}, [](TNTFile &map) { must(map.getTerrainAt(0, 0)); },
         "TNTFile::getTerrainAt: Index out of bounds"},
        {"tile number not below tile count", [](Bytes &b, auto &l) { b[size_t(l.tileMap) + 6] = 2; }, terrainAll,
         "TNTFile::getTerrainAt: Index out of bounds"},
        {"tile map beyond the end", [](Bytes &b, auto &) { putI32(b, 12, int32_t(b.size()) - 3); }, terrainAll,
         "TNTFile::getTerrainAt: Bad stream"},
        {"attributes beyond the end", [](Bytes &b, auto &) { putI32(b, 16, int32_t(b.size()) - 30); }, nullptr,
         "TNTFile::setStream: Corrupt map header: 4 x 4 cells exceed what the map file can hold"},
        {"more cells than the file holds", [](Bytes &b, auto &) { putI32(b, 4, 65535), putI32(b, 8, 65535); },
         nullptr, "TNTFile::setStream: Corrupt map header: 65535 x 65535 cells exceed what the map file can hold"},
        {"cell beyond the file", [](Bytes &, auto &) {}, [](TNTFile &map) { must(map.getAnimationNameAt(1 << 20)); },
         "TNTFile::getAnimationNameAt: Bad stream"},
    };
    for (const ErrorCase &c : cases) {
        MapBuilder::Layout layout{};
        Bytes bytes = MapBuilder().build(&layout);
        c.corrupt(bytes, layout);
        std::istringstream in = streamOf(bytes);
        TNTFile map;
        try {
            must(map.setStream(in));
            if (c.use)
                c.use(map);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Failed &e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
    std::istringstream failed;
    failed.setstate(std::ios::failbit);
    TNTFile map;
    try {
        must(map.setStream(failed));
        ADD_FAILURE() << "failed stream accepted";
    } catch (const Failed &e) {
        EXPECT_EQ(std::string(e.what()), "TNTFile::setStream: Bad stream");
    }
}

// A cut-off tile map fails only for the cells whose entries are missing, as reads cell by cell would.
TEST(TNTFile, TruncatedTileMapFailsOnlyWhereEntriesAreMissing) {
    // The last bytes of the file are zero bytes after the last feature name; the tile map is moved onto them.
    Bytes tiles = MapBuilder().build();
    const size_t tileMap = tiles.size() - 5; // two whole tile numbers, then one byte
    putI32(tiles, 12, int32_t(tileMap));
    tiles[tileMap] = 1; // tile 0 of the map is tile graphic 1; tile 1 is graphic 0
    std::istringstream tileStream = streamOf(tiles);
    TNTFile map;
    must(map.setStream(tileStream));
    must(map.readTileAverages());
    EXPECT_EQ(must(map.getTerrainAt(1, 1)), 127);
    EXPECT_EQ(must(map.getTerrainAt(3, 0)), 255);
    EXPECT_THROW(must(map.getTerrainAt(0, 2)), Failed);
}

// Whole rows answer what cell-by-cell reads answer, also across the blocks the rows are read in (a map
// larger than one block, whose rows do not divide it), for odd widths, and on a stream with a truncated tile
// map, where the rows past the end are refused and the cells there fail as before.
TEST(TNTFile, RowsAgreeWithCells) {
    struct Case {
        const char *what;
        int32_t width, height;
        bool truncateTileMap;
    };
    const Case cases[] = {
        {"rows across several blocks", 200, 3000, false},
        {"odd width reaches one tile past its tile row", 7, 40, false},
        {"odd height", 8, 9, false},
        {"tile map cut short", 6, 10, true},
    };
    for (const Case &c : cases) {
        MapBuilder plan;
        plan.width = c.width;
        plan.height = c.height;
        plan.tiles.clear();
        for (int32_t t = 0; t < (c.width / 2) * (c.height / 2); ++t)
            plan.tiles.push_back(uint16_t(t * 7 % 3 == 0 ? 1 : 0));
        for (int32_t i = 0; i < c.width * c.height; ++i)
            plan.features.push_back(uint16_t(i * 13 % 5 == 0 ? i % 3 : 65535));
        Bytes bytes = plan.build();
        if (c.truncateTileMap) {
            // The tile map moved onto the last 10 bytes of the file: rows past them are outside the stream.
            putI32(bytes, 12, int32_t(bytes.size() - 10));
        }
        std::istringstream stream = streamOf(bytes);
        TNTFile map;
        must(map.setStream(stream));
        must(map.readTileAverages());
        std::vector<uint8_t> terrain(size_t(c.width));
        for (int32_t y = 0; y < c.height; ++y) {
            const bool rowRead = map.terrainRow(y, terrain.data());
            const uint16_t *features = map.featureRow(y);
            ASSERT_NE(features, nullptr) << c.what << ", row " << y;
            // A refused row holds a cell that fails when asked alone. A cell outside the stream fails the stream
            // too, and nothing more can be read from it.
            if (!rowRead) {
                bool failed = false;
                for (int32_t x = 0; x < c.width; ++x) {
                    try {
                        must(map.getTerrainAt(x, y));
                    } catch (const Failed &) {
                        failed = true;
                    }
                }
                EXPECT_TRUE(failed) << c.what << ", row " << y;
                if (c.truncateTileMap) {
                    EXPECT_EQ(y, 2) << c.what << ": the tile rows past the first lie outside the stream";
                    break;
                }
            }
            for (int32_t x = 0; x < c.width; ++x) {
                if (rowRead) {
                    EXPECT_EQ(terrain[size_t(x)], must(map.getTerrainAt(x, y))) << c.what << ", cell " << x << ", " << y;
                }
                const std::string *name = must(map.getAnimationNameAt(int64_t(y) * c.width + x));
                const std::string *fromRow = features[x] < map.featureNames().size()
                                                 ? &map.featureNames()[features[x]] : nullptr;
                EXPECT_EQ(fromRow, name) << c.what << ", cell " << x << ", " << y;
            }
        }
    }
}

} // namespace
