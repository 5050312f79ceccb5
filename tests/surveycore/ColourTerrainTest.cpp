// The terrain in the game's colours held against a plain account of it: every cell's colour summed pixel by
// pixel from its quarter of the tile graphic through the palette, then brightened to alpha, compared bit for
// bit; random tile graphics, palettes and tile maps, maps of odd width and height, tile numbers out of range
// and tile maps cut short by the end of the file, errors included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/common/Must.h"
#include "imaging/Image.h"
#include "imaging/ProfileId.h"
#include "maps/Palette.h"
#include "maps/TNTFile.h"
#include "surveycore/Survey.h"
#include "tdf/FeatureDatabase.h"
#include "tests/common/MapBuilder.h"

using namespace prospectra;

namespace {

struct ColourCase {
    int32_t width = 0, height = 0;
    std::vector<TNTContents::TileGraphic> tileGraphics;
    std::vector<uint16_t> tileMap;             // as many entries as the file holds, from the tile map position
    std::string palette;                       // 1024 bytes: red, green, blue, unused
    float alpha = 100.0f;
};

// The map writer's file with its tile map moved to the end, so that a short tile map ends the file and a
// cell whose tile lies past it cannot be read.
std::string mapFile(const ColourCase &c) {
    TNTContents contents;
    contents.width = c.width;
    contents.height = c.height;
    contents.tileGraphics = c.tileGraphics;
    std::string bytes = testing_support::buildMap(contents);
    const auto tileMap = uint32_t(bytes.size());
    for (int k = 0; k < 4; ++k)
        bytes[size_t(12 + k)] = char((tileMap >> (8 * k)) & 0xFF);
    for (const uint16_t n : c.tileMap)
        bytes += {char(n & 0xFF), char(n >> 8)};
    return bytes;
}

struct Expected {
    std::optional<std::string> error;
    std::vector<float> channels; // blue, green, red per pixel, row by row
};

// Cell (x, y) lies on tile map entry (y div 2) * (width div 2) + (x div 2) and covers the 16 x 16 pixels of
// that tile's graphic from column 16 * (x mod 2), row 16 * (y mod 2); each channel is the mean of the
// palette entries of those 256 pixels, rounded down. The brightest channel of all then becomes alpha.
Expected account(const ColourCase &c) {
    Expected expected;
    std::vector<int> bytes; // red, green, blue per cell
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            const size_t p = size_t((y / 2) * (c.width / 2) + x / 2);
            if (p >= c.tileMap.size()) {
                expected.error = "TNTFile::getTerrainAt: Bad stream";
                return expected;
            }
            const uint16_t n = c.tileMap[p];
            if (n >= c.tileGraphics.size()) {
                expected.error = "TNTFile::getTerrainAt: Index out of bounds";
                return expected;
            }
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int row = 16 * (y % 2); row < 16 * (y % 2) + 16; ++row)
                    for (int column = 16 * (x % 2); column < 16 * (x % 2) + 16; ++column) {
                        const uint8_t index = c.tileGraphics[n][size_t(row * 32 + column)];
                        sum += uint8_t(c.palette[4 * index + channel]);
                    }
                bytes.push_back(sum / 256);
            }
        }
    }
    const int largest = bytes.empty() ? 0 : *std::max_element(bytes.begin(), bytes.end());
    const float factor = largest == 0 ? 1.0f : (c.alpha * 255.0f / float(largest)) / 255.0f;
    for (size_t cell = 0; cell < bytes.size() / 3; ++cell)
        for (int channel = 2; channel >= 0; --channel) // stored blue first
            expected.channels.push_back(largest == 0 ? float(bytes[3 * cell + channel])
                                                     : factor * float(bytes[3 * cell + channel]));
    return expected;
}

// The program's terrain of a fresh picture, or the error that ended it.
Expected drawn(const ColourCase &c, Image &picture) {
    const std::string bytes = mapFile(c);
    std::istringstream stream(bytes);
    TNTFile map;
    FeatureDatabase database;
    Image markers;
    ProfileId id;
    Expected result;
    try {
        must(map.setStream(stream));
        const std::optional<Palette> palette =
            Palette::fromBytes({reinterpret_cast<const uint8_t *>(c.palette.data()), c.palette.size()});
        must(preparePicture(map, "m", true, picture, markers, id, &*palette));
        must(surveyCells(map, database, picture, markers, true, c.alpha, &*palette));
    } catch (const Failed &e) {
        result.error = e.what();
        return result;
    }
    for (int64_t i = 0; i < picture.size(); ++i) {
        const Colour &p = *picture.pixel(int32_t(i), 0);
        result.channels.insert(result.channels.end(), {p.blue, p.green, p.red});
    }
    return result;
}

// Few distinct values make quarters that differ from their neighbours and channels that repeat.
template <typename Bytes> void randomBytes(std::mt19937 &random, Bytes &bytes, int choices) {
    std::vector<uint8_t> values(static_cast<size_t>(choices));
    for (uint8_t &v : values) v = uint8_t(random());
    for (auto &b : bytes) b = static_cast<std::remove_reference_t<decltype(b)>>(values[random() % values.size()]);
}

ColourCase randomCase(std::mt19937 &random) {
    ColourCase c;
    c.width = int32_t(random() % 10);
    c.height = int32_t(random() % 10);
    c.tileGraphics.resize(random() % 5);
    for (TNTContents::TileGraphic &tile : c.tileGraphics) randomBytes(random, tile, 1 + int(random() % 6));
    c.palette.assign(1024, '\0');
    randomBytes(random, c.palette, random() % 8 == 0 ? 1 : 256);
    // Enough entries for every cell of an odd width or height, whose last column or row reaches one tile
    // further; sometimes fewer, so that the file ends first.
    const size_t needed = size_t((c.height / 2 + 1) * (c.width / 2) + c.width / 2 + 1);
    c.tileMap.resize(random() % 10 == 0 ? random() % (needed + 1) : needed);
    const bool outOfRange = random() % 8 == 0;
    const size_t tiles = c.tileGraphics.size() + (outOfRange ? 2 : 0);
    for (uint16_t &n : c.tileMap) n = tiles == 0 ? 0 : uint16_t(random() % tiles);
    if (outOfRange && !c.tileMap.empty())
        c.tileMap[random() % c.tileMap.size()] = 65535;
    const float alphas[] = {100.0f, 1.0f, 255.0f, 37.25f, 1000.0f};
    c.alpha = alphas[random() % std::size(alphas)];
    return c;
}

void expectSame(const Expected &actual, const Expected &expected, const std::string &what) {
    ASSERT_EQ(actual.error, expected.error) << what;
    ASSERT_EQ(actual.channels.size(), expected.channels.size()) << what;
    for (size_t k = 0; k < actual.channels.size(); ++k)
        ASSERT_EQ(std::bit_cast<uint32_t>(actual.channels[k]), std::bit_cast<uint32_t>(expected.channels[k]))
            << what << ", channel value " << k << ": " << actual.channels[k] << " instead of " << expected.channels[k];
}

TEST(ColourTerrain, RandomMapsMatchThePlainAccountBitForBit) {
    std::mt19937 random(25);
    int errors = 0, odd = 0;
    for (int n = 0; n < 3000; ++n) {
        const ColourCase c = randomCase(random);
        Image picture;
        const Expected expected = account(c);
        expectSame(drawn(c, picture), expected,
                   "case " + std::to_string(n) + ": " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                       ", " + std::to_string(c.tileGraphics.size()) + " tiles");
        if (HasFatalFailure())
            return;
        errors += expected.error ? 1 : 0;
        odd += (c.width % 2 == 1 || c.height % 2 == 1) && !expected.error ? 1 : 0;
    }
    // The cases reach both outcomes, and odd sizes that draw.
    EXPECT_GT(errors, 100);
    EXPECT_GT(odd, 500);
}

// Each cell takes its own quarter of the tile, and a channel's mean is rounded down.
TEST(ColourTerrain, QuartersAndRounding) {
    ColourCase c;
    c.width = 3; // the third column lies on the next tile of the row
    c.height = 2;
    c.alpha = 255.0f;
    c.palette.assign(1024, '\0');
    const auto setEntry = [&](int index, uint8_t r, uint8_t g, uint8_t b) {
        c.palette[size_t(4 * index)] = char(r);
        c.palette[size_t(4 * index + 1)] = char(g);
        c.palette[size_t(4 * index + 2)] = char(b);
    };
    setEntry(1, 255, 0, 0);
    setEntry(2, 0, 255, 0);
    setEntry(3, 0, 0, 255);
    setEntry(4, 255, 255, 255);
    // Tile 0: top left red, top right green, bottom left blue, bottom right white on every other pixel
    // (mean 127.5, rounded down). Tile 1: all entry 4.
    TNTContents::TileGraphic tile;
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column)
            tile[size_t(row * 32 + column)] =
                uint8_t(row < 16 ? (column < 16 ? 1 : 2) : (column < 16 ? 3 : ((row + column) % 2 ? 4 : 0)));
    c.tileGraphics = {tile, uniformTile(4)};
    c.tileMap = {0, 1};
    Image picture;
    const Expected actual = drawn(c, picture);
    ASSERT_EQ(actual.error, std::nullopt);
    const std::vector<float> cells = {0, 0, 255,     0, 255, 0,       255, 255, 255,  // blue, green, red
                                      255, 0, 0,     127, 127, 127,   255, 255, 255};
    EXPECT_EQ(actual.channels, cells);
}

} // namespace
