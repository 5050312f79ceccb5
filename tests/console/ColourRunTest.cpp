// The console program's terrain in the game's colours, end to end: the palette found through the search
// roots like any other file, the grey picture when there is none, and a continued picture left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "imaging/TGAFile.h"
#include "tests/common/Must.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/MapBuilder.h"
#include "tests/console/RunProspectra.h"
#include "tests/common/Installation.h"

using namespace prospectra;

namespace fs = std::filesystem;
using testing_support::ChildResult;

namespace {

// In cells, which are also the picture's pixels. A tile covers 2 by 2 of them, so the map is 32 by
// 24 tiles.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Palette entries the map uses: 10 water, 20 grass, 30 rock; every other entry black.
std::string palette() {
    // 256 entries of four bytes each: entry 10 fills bytes 40 to 43.
    std::string bytes(1024, '\0');
    const auto set = [&](int index, uint8_t r, uint8_t g, uint8_t b) {
        bytes[size_t(4 * index)] = char(r);
        bytes[size_t(4 * index + 1)] = char(g);
        bytes[size_t(4 * index + 2)] = char(b);
        bytes[size_t(4 * index + 3)] = char(0x55); // unused, never read
    };
    set(10, 0, 40, 200);
    set(20, 60, 160, 20);
    set(30, 120, 120, 120);
    return bytes;
}

// Left half water (tile 0), right half grass (tile 1), and tile 2 (rock in its top half, grass below) at
// tile (20, 20); with outOfRange, one tile number past the three tiles.
std::string map(bool outOfRange = false) {
    TNTContents plan;
    plan.width = kWidth;
    plan.height = kHeight;
    TNTContents::TileGraphic rockOverGrass = uniformTile(20);
    // Graphics are stored from the top row down, so the first 512 bytes are the upper half.
    std::fill(rockOverGrass.begin(), rockOverGrass.begin() + 512, uint8_t(30));
    plan.tileGraphics = {uniformTile(10), uniformTile(20), rockOverGrass};
    // Tile 3 is one past the last valid number, 2, and stands at tile (5, 20) alone; the rest of
    // this map is water.
    if (outOfRange)
        testing_support::fillTiles(plan, [](int32_t tx, int32_t ty) { return tx == 5 && ty == 20 ? 3 : 0; });
    else
        testing_support::fillTiles(plan, [](int32_t tx, int32_t ty) {
            // The single rock tile is tested first because it lies in the grass half. kWidth / 4
            // is 16 tile columns, so water covers pixels 0 to 31.
            return tx == 20 && ty == 20 ? 2 : (tx < kWidth / 4 ? 0 : 1);
        });
    return testing_support::buildMap(plan);
}

const char *kDefinitions = "[Rock1]\r\n{\r\n\treclaimable=1;\r\n\tmetal=12;\r\n}\r\n";

// Each test gets a fresh installation: writeGame() packs the game, run() starts the program on it,
// and at() reads a pixel of the picture it left in the working directory.
class ColourRun : public testing::Test {
protected:
    // The base archive has no palette; a test that wants one passes it as an extra file. Tests
    // that change the game midway remove the old archive first.
    void writeGame(std::vector<ArchiveFile> extra = {}) {
        std::vector<ArchiveFile> files = {{"features\\all worlds\\demo.tdf", kDefinitions},
                                          {"maps\\Coast.tnt", map()},
                                          {"maps\\Broken.tnt", map(true)}};
        files.insert(files.end(), extra.begin(), extra.end());
        Installation::writeArchive(m_install.gameDir() + "/totala1.hpi", files);
    }

    ChildResult run(const std::string &mapName, const std::string &output, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"-m", mapName, "-o", output, "-k", "reclaimable", "-v", "1"};
        args.insert(args.end(), more.begin(), more.end());
        return runProspectra(m_install, std::move(args));
    }

    std::string path(const std::string &name) const { return m_install.workDir() + "/" + name; }

    struct Rgb {
        float red, green, blue;
        // Exact comparison of floats is fine here, since the expected channels are whole numbers.
        bool operator==(const Rgb &) const = default;
    };
    // x and y must lie inside the picture, 0 to 63 and 0 to 47, because the pixel is used without
    // a check. y counts downwards like the map's rows. An unreadable picture ends the test through
    // the exception from must().
    Rgb at(const std::string &file, int32_t x, int32_t y) {
        TGAFile picture;
        EXPECT_TRUE(must(picture.read(path(file))));
        const Colour &c = *picture.pixel(x, y);
        return {c.red, c.green, c.blue};
    }

    Installation m_install;
};

TEST_F(ColourRun, TerrainTakesThePalettesColoursBrightenedToAlpha) {
    writeGame({{"palettes\\PALETTE.PAL", palette()}});
    const ChildResult result = run("Coast.tnt", "coast.tga", {"--terrain", "colour"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The brightest channel, the water's blue 200, becomes alpha 100: every channel is halved.
    EXPECT_EQ(at("coast.tga", 3, 30), (Rgb{0, 20, 100}));
    // One factor serves all colours: the grass 60, 160, 20 is halved as the water is. Scaled by
    // its own brightest channel it would be 37.5, 100, 12.5 instead.
    EXPECT_EQ(at("coast.tga", 50, 30), (Rgb{30, 80, 10}));
    // Tile (20, 20): its top quarters rock, its bottom quarters grass.
    EXPECT_EQ(at("coast.tga", 40, 40), (Rgb{60, 60, 60}));
    EXPECT_EQ(at("coast.tga", 41, 40), (Rgb{60, 60, 60}));
    EXPECT_EQ(at("coast.tga", 40, 41), (Rgb{30, 80, 10}));
    EXPECT_EQ(at("coast.tga", 41, 41), (Rgb{30, 80, 10}));
    EXPECT_EQ(m_install.tempFilesLeft(), std::vector<std::string>{});
}

// The picture made with the archived palette is the reference. The archive is then rebuilt without
// a palette, so the second run can only take its colours from the loose file, whose folder and
// name differ in case from the archived ones.
TEST_F(ColourRun, PaletteIsFoundLooseInTheGameDirectoryToo) {
    writeGame({{"palettes\\PALETTE.PAL", palette()}});
    ASSERT_EQ(run("Coast.tnt", "archived.tga", {"--terrain", "colour"}).status, 0);
    fs::remove(m_install.gameDir() + "/totala1.hpi");
    writeGame();
    fs::create_directories(m_install.gameDir() + "/Palettes");
    Installation::writeFile(m_install.gameDir() + "/Palettes/palette.pal", palette());
    const ChildResult result = run("Coast.tnt", "loose.tga", {"--terrain", "colour"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Installation::readFile(path("loose.tga")), Installation::readFile(path("archived.tga")));
}

// Without a usable palette the run says so on one line and draws what a grey run draws.
TEST_F(ColourRun, WithoutAPaletteTheTerrainIsGrey) {
    // A complete palette has 1024 bytes, so 1023 is the longest one that is still too short.
    const std::vector<std::pair<std::string, std::vector<ArchiveFile>>> cases = {
        {"none", {}},
        {"too short", {{"palettes\\PALETTE.PAL", palette().substr(0, 1023)}}},
        {"empty", {{"palettes\\PALETTE.PAL", ""}}},
    };
    for (const auto &[what, files] : cases) {
        SCOPED_TRACE(what);
        fs::remove(m_install.gameDir() + "/totala1.hpi");
        writeGame(files);
        const ChildResult grey = run("Coast.tnt", "grey.tga", {"-y"});
        ASSERT_EQ(grey.status, 0) << grey.err;
        const ChildResult colour = run("Coast.tnt", "colour.tga", {"-y", "--terrain", "colour"});
        EXPECT_EQ(colour.status, grey.status);
        EXPECT_EQ(colour.out, grey.out);
        // A search from the end limited to position 0 matches only at the very start, so this
        // tests the message's first words.
        EXPECT_EQ(colour.err.rfind("No palette", 0), 0u) << colour.err;
        // The first line break must also be the last character, which means exactly one line. An
        // empty text would pass this check too, as both sides wrap to the same value, but the
        // check above has already failed it.
        EXPECT_EQ(colour.err.find('\n'), colour.err.size() - 1) << colour.err;
        EXPECT_EQ(Installation::readFile(path("colour.tga")), Installation::readFile(path("grey.tga")));
        // The next case needs these gone: a run that finds its output file continues it and keeps
        // its terrain, so nothing would be drawn afresh.
        fs::remove(path("grey.tga"));
        fs::remove(path("colour.tga"));
    }
}

// The two runs write to different names so that the second draws its own picture instead of
// continuing the first.
TEST_F(ColourRun, GreyIsTheDefault) {
    writeGame({{"palettes\\PALETTE.PAL", palette()}});
    ASSERT_EQ(run("Coast.tnt", "default.tga").status, 0);
    ASSERT_EQ(run("Coast.tnt", "grey.tga", {"--terrain", "grey"}).status, 0);
    EXPECT_EQ(Installation::readFile(path("grey.tga")), Installation::readFile(path("default.tga")));
}

// A continued picture keeps its terrain, whatever the option says, and needs no palette.
TEST_F(ColourRun, ContinuedPictureKeepsItsTerrain) {
    writeGame({{"palettes\\PALETTE.PAL", palette()}});
    ASSERT_EQ(run("Coast.tnt", "grey.tga").status, 0);
    // Taken before the second run overwrites the file, as the value that run must preserve.
    const Rgb greyWater = at("grey.tga", 3, 30);
    const ChildResult onGrey = run("Coast.tnt", "grey.tga", {"--terrain", "colour"});
    ASSERT_EQ(onGrey.status, 0) << onGrey.err;
    EXPECT_EQ(at("grey.tga", 3, 30), greyWater);

    ASSERT_EQ(run("Coast.tnt", "colour.tga", {"--terrain", "colour"}).status, 0);
    // The picture is now in colour and the palette is gone, so the colours checked below can only
    // come from the picture itself.
    fs::remove(m_install.gameDir() + "/totala1.hpi");
    writeGame();
    const ChildResult onColour = run("Coast.tnt", "colour.tga", {"--terrain", "grey"});
    ASSERT_EQ(onColour.status, 0) << onColour.err;
    EXPECT_EQ(onColour.err, "");
    EXPECT_EQ(at("colour.tga", 3, 30), (Rgb{0, 20, 100}));
}

TEST_F(ColourRun, TileNumberOutOfRangeEndsTheRunAsInGrey) {
    // The palette is present so that the colour run gets past looking for it and fails on the tile
    // number, not on missing colours. Both runs must then end alike, and the colour run must leave
    // no picture behind.
    writeGame({{"palettes\\PALETTE.PAL", palette()}});
    const ChildResult grey = run("Broken.tnt", "grey.tga");
    const ChildResult colour = run("Broken.tnt", "colour.tga", {"--terrain", "colour"});
    EXPECT_EQ(grey.status, 2);
    EXPECT_EQ(grey.err, "TNTFile::getTerrainAt: Index out of bounds\n");
    EXPECT_EQ(colour.status, grey.status);
    EXPECT_EQ(colour.err, grey.err);
    EXPECT_FALSE(fs::exists(path("colour.tga")));
}

} // namespace
