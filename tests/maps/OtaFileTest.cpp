// A map's .ota: the facts of its first [GlobalHeader] exactly as written, and the start positions, on
// hand-made texts and on the community's real files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "maps/OtaFile.h"
#include "tests/common/RealData.h"

using namespace prospectra;

namespace {

// Joins the starts as "number@x,y" with one blank between them, in the order given, so that a
// single string comparison checks count, order, numbers and positions together. No starts give an
// empty string.
std::string describe(const std::vector<MapStart> &starts) {
    std::string out;
    for (const MapStart &s : starts)
        out += (out.empty() ? "" : " ") + std::to_string(s.number) + "@" + std::to_string(s.x) + "," +
               std::to_string(s.y);
    return out;
}

// Binary mode keeps the line ends as the file has them on every system. A file that cannot be
// opened gives an empty string, which the caller has to check for.
std::string readRealMap(const std::string &name) {
    std::ifstream file(std::string(PROSPECTRA_REALDATA_DIR) + "/maps/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The one start of the hand-made texts. Its XPos 40 and ZPos 100 are expected as cell 2,6: 40 / 16
// = 2.5 and 100 / 16 = 6.25, both cut down.
const std::string kSchema = "\t[Schema 0]\n\t{\n\t\t[specials]\n\t\t{\n"
                            "\t\t\t[special0]\n\t\t\t{\n\t\t\t\tspecialwhat=StartPos2;\n\t\t\t\tXPos=40;\n"
                            "\t\t\t\tZPos=100;\n\t\t\t}\n\t\t}\n\t}\n";

// The fields stand before the schema, inside the same section, so a value that upsets the scanner
// would also upset the start below it. Each field must bring its own line end, because nothing is
// added between the fields and the schema.
std::string header(const std::string &fields) { return "[GlobalHeader]\n\t{\n" + fields + kSchema + "\t}\n"; }

} // namespace

// A header's values are read from their first token to their last, whatever the scanner makes of them on
// the way; the start positions further down must not suffer from any of them.
TEST(OtaFile, ValuesAsWrittenAndTheStartsBelowThem) {
    // A name or planet without a value means that the fact must be missing, which differs from
    // being present but empty.
    struct Case {
        const char *what;
        std::string fields;
        std::optional<std::string> name;
        std::optional<std::string> planet;
    };
    const std::vector<Case> cases = {
        {"a bracketed tag scans as a section name", "\tmissionname=[V] Burnt Island;\n", "[V] Burnt Island", {}},
        {"brackets alone", "\tmissionname=[X];\n", "[X]", {}},
        {"blanks inside kept, around dropped", "\tmissionname =  Two  Rivers  ;\n\tplanet=Green Planet;\n",
         "Two  Rivers", "Green Planet"},
        {"empty value stays missing", "\tmissionname=;\n\tplanet=;\n", {}, {}},
        {"forgotten semicolon", "\tmissionname=Lava Run\n\tplanet=Lava\n", "Lava Run", "Lava"},
        {"punctuation", "\tmissionname=W:+13-24. (v2), by N!;\n", "W:+13-24. (v2), by N!", {}},
        {"the first of a name counts, any case", "\tMissionName=First;\n\tmissionname=Second;\n", "First", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both readers get the same text, so each odd value is tried on the facts and on the start
        // positions.
        const std::string text = header(c.fields);
        const MapFacts facts = readMapFacts(text);
        EXPECT_EQ(facts.name, c.name);
        EXPECT_EQ(facts.planet, c.planet);
        EXPECT_EQ(describe(readStartPositions(text, 64, 64)), "2@2,6");
    }
}

TEST(OtaFile, FactsOfTheFirstGlobalHeaderOnly) {
    // Gravity appears twice, in a section nested in the first header and in the second header, but
    // never directly in the first. Neither 5 nor 90 may turn up.
    const std::string text = "[GlobalHeader]\n{\n\tplanet=Moon;\n\t[Schema 0]\n\t{\n\t\tgravity=5;\n\t}\n}\n"
                             "[GlobalHeader]\n{\n\tplanet=Mars;\n\tgravity=90;\n}\n";
    // Comparing the whole structure also proves that every fact other than the planet stayed
    // unset.
    MapFacts expected;
    expected.planet = "Moon";
    EXPECT_EQ(readMapFacts(text), expected);
}

TEST(OtaFile, NoFactsFromBrokenOrForeignText) {
    // Several of these texts hold a complete planet line and must still give nothing. The cut at
    // 40 characters, for example, keeps 32 characters up to the end of that line and then only
    // "[Schema" of the next, so the header is never closed.
    const std::vector<std::string> texts = {
        "", "\x89PNG\r\n\x1a\n", header("\tplanet=Moon;\n") + "}\n", header("\tplanet=Moon;\n").substr(0, 40),
        "[Other]\n{\n\tplanet=Moon;\n}\n", "\tplanet=Moon {\n", "[GlobalHeader]\n{\n\tplanet=" + std::string(20000, 'm') + ";\n}\n"};
    // The message shows at most 60 characters, since one of the texts is over 20000 long.
    for (const std::string &text : texts)
        EXPECT_EQ(readMapFacts(text), MapFacts()) << text.substr(0, 60);
}

TEST(OtaFile, RealMapsFactsAndStarts) {
    SKIP_WITHOUT_REALDATA();
    struct Case {
        const char *file;
        MapFacts facts;
        int32_t width, height; // cells, 32 to a unit of the size the file gives
        const char *starts;
    };
    // All facts are text, numbers included, so they are compared as the file spells them and not
    // by value.
    MapFacts acid;
    acid.name = "Acid Pools";
    // The capital X and the two blanks belong to the description; the size below is a field of its
    // own with its own spelling.
    acid.description = "32 X 23  Masses of land with narrow passages.";
    acid.planet = "Acid";
    acid.players = "2, 4, 5, 6, 8, 9, 10";
    acid.size = "32 x 23";
    acid.tidalStrength = "23";
    acid.solarStrength = "20";
    acid.minWind = "2000";
    acid.maxWind = "4000";
    acid.gravity = "112";
    acid.lavaWorld = "0";
    acid.waterDoesDamage = "1";
    acid.waterDamage = "10";
    acid.maxUnits = "200";
    MapFacts burnt; // no size, no maximum of units, no water damage in this one
    burnt.name = "[V] Burnt Island";
    burnt.description = "23 x 23. W:+13-24. Land map, strong winds, top vs bottom. By Norfolk.";
    burnt.planet = "Lava";
    burnt.players = "2, 4, 6, 8, 10";
    burnt.tidalStrength = "1";
    burnt.solarStrength = "20";
    burnt.minWind = "2200";
    burnt.maxWind = "4000";
    burnt.gravity = "125";
    burnt.lavaWorld = "1";
    const std::vector<Case> cases = {
        {"Acid Pools.ota", acid, 1024, 736,
         "1@181,185 2@935,521 3@723,100 4@98,558 5@495,86 6@616,637 7@916,213 8@318,632 9@591,386 10@287,339"},
        {"Burnt Island.ota", burnt, 736, 736,
         "1@99,632 2@613,92 3@559,622 4@80,132 5@337,624 6@321,73 7@216,635 8@487,89 9@466,644 10@189,103"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = readRealMap(c.file);
        // Stops here when the file could not be read, rather than reporting every fact and start
        // as wrong.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(readMapFacts(text), c.facts);
        EXPECT_EQ(describe(readStartPositions(text, c.width, c.height)), c.starts);
    }
}
