// The generated installation: deterministic, maps laid out as the map reader reads them, archives of the
// kinds the programs read, definitions in the game's hand-written style.
#include "DemoSupport.h"
#include "tests/common/TempDir.h"
#include "Installation.h"

#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using demo_test::readBytes;
using demo_test::TntView;

std::map<std::string, std::vector<uint8_t>> allFiles(const std::filesystem::path &root)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).string()] = readBytes(entry.path());
    return files;
}

tagen::Installation generate(const std::filesystem::path &folder, uint64_t seed)
{
    return tagen::generateInstallation({folder, seed, true});
}

std::vector<uint8_t> mapBytes(const std::filesystem::path &game, const tagen::InstalledMap &map,
                              const std::filesystem::path &scratch)
{
    const std::string file = map.plan.name + ".tnt";
    if (map.plan.container == "maps")
        return readBytes(game / "maps" / file);
    const uint32_t hpi = HPIOpen((game / map.plan.container).c_str());
    if (hpi == 0)
        return {};
    const auto out = scratch / "extracted.tnt";
    const bool ok = HPIExtractFile(hpi, ("maps\\" + file).c_str(), out.c_str()) != 0;
    HPIClose(hpi);
    return ok ? readBytes(out) : std::vector<uint8_t>{};
}

// Every text file under "features" of one archive.
std::vector<std::string> definitionTexts(const std::filesystem::path &archive)
{
    std::vector<std::string> texts;
    const uint32_t hpi = HPIOpen(archive.c_str());
    if (hpi == 0)
        return texts;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    for (int32_t next = HPIGetFiles(hpi, 0, name, &type, &size); next != 0;
         next = HPIGetFiles(hpi, next, name, &type, &size)) {
        if (type != 0 || std::string(name).rfind("features\\", 0) != 0)
            continue;
        if (char *data = HPIOpenFile(hpi, name)) {
            texts.emplace_back(data, size_t(size));
            HPICloseFile(data);
        }
    }
    HPIClose(hpi);
    return texts;
}

TEST(DemoInstallation, SameSeedGivesIdenticalFilesAnotherSeedDoesNot)
{
    TempDir a, b, c;
    generate(a.path() / "game", 7);
    generate(b.path() / "game", 7);
    generate(c.path() / "game", 8);
    const auto first = allFiles(a.path() / "game");
    EXPECT_GE(first.size(), 12u);
    EXPECT_TRUE(first == allFiles(b.path() / "game"));
    const auto other = allFiles(c.path() / "game");
    ASSERT_EQ(first.size(), other.size());
    EXPECT_NE(first.at("maps/Frost Bite.tnt"), other.at("maps/Frost Bite.tnt"));
}

TEST(DemoInstallation, EveryMapReadsBackAsGenerated)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    const auto installation = generate(game, 1);
    ASSERT_GE(installation.maps.size(), 6u);
    int shadowed = 0;
    for (const auto &map : installation.maps) {
        SCOPED_TRACE(map.plan.container + ": " + map.plan.name);
        shadowed += map.shadowed;
        const auto bytes = mapBytes(game, map, folder.path());
        ASSERT_FALSE(bytes.empty());
        const TntView view(bytes);
        EXPECT_EQ(view.width, map.width);
        EXPECT_EQ(view.height, map.height);
        EXPECT_EQ(view.names, map.features.names);
        EXPECT_EQ(view.cellFeatures, map.features.cells);
        // Tiles are shared where the terrain repeats, and every tile number names a graphic.
        EXPECT_LT(view.tileCount, (view.width / 2) * (view.height / 2));
        for (uint16_t t : view.tileNumbers)
            ASSERT_LT(t, view.tileCount);
    }
    EXPECT_EQ(shadowed, 1); // the archived edition of the map that also lies loose
}

// The archive's bytes with the outer encryption taken off (the operation is its own inverse).
std::vector<uint8_t> plainBytes(std::vector<uint8_t> bytes)
{
    const uint32_t b = bytes.size() >= 20 ? bytes[12] : 0;
    const uint8_t key = uint8_t((b << 2) | (b >> 6));
    if (b != 0)
        for (size_t p = 20; p < bytes.size(); ++p)
            bytes[p] ^= uint8_t(key ^ (p & 255));
    return bytes;
}

// The compression method of the first chunk, or -1 when the archive holds no chunk.
int firstChunkMethod(const std::vector<uint8_t> &bytes)
{
    const std::string marker = "SQSH";
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    return at == bytes.end() || bytes.end() - at < 6 ? -1 : int(at[5]);
}

TEST(DemoInstallation, ArchivesOfEveryKindOpenWithTheirCompressionAndEncryption)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    generate(game, 1);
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
        const uint32_t hpi = HPIOpen((game / c.name).c_str());
        ASSERT_NE(hpi, 0u);
        HPIClose(hpi);
        const auto bytes = readBytes(game / c.name);
        ASSERT_GE(bytes.size(), 20u);
        EXPECT_EQ(bool(bytes[12] | bytes[13] | bytes[14] | bytes[15]), c.encrypted);
        EXPECT_EQ(firstChunkMethod(plainBytes(bytes)), c.method);
    }
}

TEST(DemoInstallation, DefinitionsAreWrittenInTheGamesHandStyle)
{
    TempDir folder;
    const auto game = folder.path() / "game";
    generate(game, 1);
    int crlf = 0, lf = 0, missingSemicolon = 0, comments = 0;
    for (const char *name : {"totala1.hpi", "totala2.hpi", "ccdata.ccx", "worlds.gpf", "Tropical Maps.ufo",
                             "rev31.gp3", "extras.gp3"}) {
        const auto texts = definitionTexts(game / name);
        EXPECT_FALSE(texts.empty()) << name;
        for (const auto &text : texts) {
            (text.find("\r\n") != std::string::npos ? crlf : lf)++;
            comments += text.find("//") != std::string::npos;
            EXPECT_NE(text.find("\n\t{"), std::string::npos);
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
    const auto maps = tagen::demoMaps(false);
    EXPECT_GE(maps.size(), 8u);
    EXPECT_LE(maps.size(), 12u);
    std::set<std::string> names, containers;
    int spaced = 0, smallest = 1 << 30, largest = 0;
    for (const auto &m : maps) {
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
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
    for (const char *c : {"TAMEChpi2000b.hpi", "Tamechpi2000.hpi", "maps", "mappack1.ufo", "ccdata.ccx", "worlds.gpf"})
        EXPECT_TRUE(containers.count(c)) << c;
}

TEST(DemoInstallation, RefusesAFolderThatIsNotEmpty)
{
    TempDir folder;
    std::ofstream(folder.path() / "keep.txt") << "mine";
    EXPECT_THROW(generate(folder.path(), 1), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "keep.txt"));
}

} // namespace
