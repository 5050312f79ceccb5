// The totals line of the console program: one JSON line appended per written picture, its counts checked
// against the map's cells counted by hand, runs sharing one file, runs that write nothing, and the run
// without the option byte for byte as it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "surveycore/Totals.h"
#include "tests/common/Installation.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/MapBuilder.h"
#include "tests/common/PlainShares.h"
#include "tests/console/RunProspectra.h"

using namespace prospectra;

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::PlacedFeature;
using testing_support::straightLineFigures;

namespace {

// Weights as the definition parser gives them: Rock1 12 (the whole part of 12.7), Rock2 -3, Tree1 0 for
// metal (it has energy only), Odd 1 (a word where the number should be), Patch 3, Vent 1 (no report).
const char *kDefinitions = "[Rock1]\n{\n\treclaimable=1;\n\tmetal=12.7;\n}\n"
                           "[Rock2]\n{\n\treclaimable=1;\n\tmetal=-3.5;\n}\n"
                           "[Tree1]\n{\n\treclaimable=1;\n\tenergy=30;\n}\n"
                           "[Odd]\n{\n\treclaimable=1;\n\tmetal=lots;\n}\n"
                           "[Patch]\n{\n\tindestructible=1;\n\tmetal=3;\n}\n"
                           "[Vent]\n{\n\tcategory=steamvents;\n\tgeothermal=1;\n}\n"
                           "[Bush]\n{\n\tdescription=Just a bush;\n}\n";

enum Feature : uint16_t { Rock1, Rock2, Tree1, Odd, Patch, Vent, Bush };

// Three Rock1, one Rock2, two Tree1, one Odd, four Patch, two Vent, one Bush.
const std::vector<PlacedFeature> kPlaced = {
    {5, 20, Rock1}, {20, 25, Rock1}, {50, 10, Rock1}, {40, 28, Rock2}, {10, 12, Tree1}, {30, 14, Tree1},
    {35, 22, Odd},  {8, 28, Patch},  {16, 28, Patch}, {24, 28, Patch}, {58, 28, Patch}, {45, 20, Vent},
    {60, 5, Vent},  {2, 2, Bush},
};

std::string buildRidge() {
    TNTContents plan;
    plan.width = 64;
    plan.height = 32;
    plan.featureNames = {"Rock1", "Rock2", "Tree1", "Odd", "Patch", "Vent", "Bush"};
    for (const PlacedFeature &f : kPlaced)
        plan.place(f.x, f.y, f.number);
    plan.tileGraphics = {uniformTile(60), uniformTile(180)};
    testing_support::fillTiles(plan, [](int32_t tx, int32_t ty) { return (tx + ty) % 3 == 0 ? 0 : 1; });
    return testing_support::buildMap(plan);
}

const std::string kBanner = "Prospectra v1.1.1 by the Prospectra developers\n"
                            "Surveys Total Annihilation maps for metal, energy and steam vents\n";

class Totals : public testing::Test {
protected:
    void SetUp() override {
        Installation::writeArchive(m_install.gameDir() + "/totala1.hpi",
                                   {{"features\\all worlds\\ridge.tdf", kDefinitions},
                                    {"maps\\Ridge.tnt", buildRidge()}});
    }

    ChildResult run(std::vector<std::string> args, const std::string &input = "") {
        return runProspectra(m_install, std::move(args), input);
    }

    std::string path(const std::string &name) const { return m_install.workDir() + "/" + name; }

    Installation m_install;
};

const std::vector<std::string> kReclaimMetal = {"-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red"};

std::vector<std::string> ridgeRun(const std::string &output, std::vector<std::string> filter,
                                  std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"-m", "Ridge.tnt", "-o", output};
    args.insert(args.end(), filter.begin(), filter.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The line each survey appends, with cells and total counted from kPlaced by hand. A cell counts when its
// feature weighs more than 0, as only those get a marker; the total adds every matching cell's weight.
TEST_F(Totals, EachRunAppendsItsFilterAndTheCellsCountedByHand) {
    struct Case {
        std::vector<std::string> filter;
        std::string line;
    };
    const std::vector<Case> cases = {
        // 3 Rock1 x 12 + 1 Rock2 x -3 + 2 Tree1 x 0 + 1 Odd x 1, total 34; the cells of Rock1 and Odd, 4,
        // count: the trees carry no metal and Rock2 less than none.
        {kReclaimMetal, R"({"map":"Ridge.tnt","key":"reclaimable","value":"1","report":"metal","definitions":4,"cells":4,"total":34,"starts":[],"fairness":null,"spots":[{"x":50.0,"y":10.0,"cells":1,"total":12},{"x":5.0,"y":20.0,"cells":1,"total":12},{"x":35.0,"y":22.0,"cells":1,"total":1},{"x":20.0,"y":25.0,"cells":1,"total":12}],"fairnessByLand":null,"players":[],"moveClass":null})"},
        // Trees weigh their energy (2 x 30); rocks and Odd have no energy field, weigh 0 and do not count.
        {{"-k", "reclaimable", "-v", "1", "-r", "energy", "-c", "green", "-n"},
         R"({"map":"Ridge.tnt","key":"reclaimable","value":"1","report":"energy","definitions":4,"cells":2,"total":60,"starts":[],"fairness":null,"spots":[{"x":10.0,"y":12.0,"cells":1,"total":30},{"x":30.0,"y":14.0,"cells":1,"total":30}],"fairnessByLand":null,"players":[],"moveClass":null})"},
        {{"-k", "indestructible", "-v", "1", "-r", "metal", "-c", "yellow", "-n"},
         R"({"map":"Ridge.tnt","key":"indestructible","value":"1","report":"metal","definitions":1,"cells":4,"total":12,"starts":[],"fairness":null,"spots":[{"x":8.0,"y":28.0,"cells":1,"total":3},{"x":16.0,"y":28.0,"cells":1,"total":3},{"x":24.0,"y":28.0,"cells":1,"total":3},{"x":58.0,"y":28.0,"cells":1,"total":3}],"fairnessByLand":null,"players":[],"moveClass":null})"},
        // Without a report every matching cell weighs 1.
        {{"-k", "category", "-v", "steamvents", "-c", "blue", "-n"},
         R"({"map":"Ridge.tnt","key":"category","value":"steamvents","report":"","definitions":1,"cells":2,"total":2,"starts":[],"fairness":null,"spots":[{"x":60.0,"y":5.0,"cells":1,"total":1},{"x":45.0,"y":20.0,"cells":1,"total":1}],"fairnessByLand":null,"players":[],"moveClass":null})"},
        // An empty value matches any metal field: Rock1, Rock2, Odd and Patch, 3 + 1 + 1 + 4 cells.
        {{"-k", "metal"}, R"({"map":"Ridge.tnt","key":"metal","value":"","report":"","definitions":4,"cells":9,"total":9,"starts":[],"fairness":null,"spots":[{"x":50.0,"y":10.0,"cells":1,"total":1},{"x":5.0,"y":20.0,"cells":1,"total":1},{"x":35.0,"y":22.0,"cells":1,"total":1},{"x":20.0,"y":25.0,"cells":1,"total":1},{"x":8.0,"y":28.0,"cells":1,"total":1},{"x":16.0,"y":28.0,"cells":1,"total":1},{"x":24.0,"y":28.0,"cells":1,"total":1},{"x":40.0,"y":28.0,"cells":1,"total":1},{"x":58.0,"y":28.0,"cells":1,"total":1}],"fairnessByLand":null,"players":[],"moveClass":null})"},
        {{"-k", "nothing", "-v", "here"},
         R"({"map":"Ridge.tnt","key":"nothing","value":"here","report":"","definitions":0,"cells":0,"total":0,"starts":[],"fairness":null,"spots":[],"fairnessByLand":null,"players":[],"moveClass":null})"},
        // The settings as given, escaped: a quote, a backslash, a tab, a control byte, UTF-8 kept, a
        // Windows-1252 byte taken as Latin-1.
        {{"-k", "say \"hi\"\\", "-v", "a\tb\x01", "-r", "f\xC3\xBCr caf\xE9"},
         R"({"map":"Ridge.tnt","key":"say \"hi\"\\","value":"a\tb\u0001","report":"f)" "\xC3\xBC" R"(r caf\u00e9","definitions":0,"cells":0,"total":0,"starts":[],"fairness":null,"spots":[],"fairnessByLand":null,"players":[],"moveClass":null})"},
    };
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const ChildResult result = run(ridgeRun("ridge.tga", c.filter, {"--totals", "totals.json"}));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expected.push_back(c.line);
        EXPECT_EQ(linesOf(Installation::readFile(path("totals.json"))), expected);
    }
}

TEST_F(Totals, RunsSharingOneFileEachAppendOneWholeLine) {
    Installation::writeFile(path("shared.json"), "{\"earlier\":true}\n");
    // Eight runs at once, each with a picture of its own and one totals file for all.
    std::string script;
    for (int n = 0; n < 8; ++n)
        script += "\"$0\" -m Ridge.tnt -o p" + std::to_string(n) + ".tga -k metal -v '' -r run" +
                  std::to_string(n) + " -n --totals shared.json >/dev/null 2>&1 &\n";
    script += "wait\n";
    testing_support::ChildOptions options;
    options.workingDirectory = m_install.workDir();
    const ChildResult shell = testing_support::runChild(
        {"/bin/sh", "-c", script, std::string(PROSPECTRA_BIN_DIR) + "/prospectra"}, options);
    ASSERT_EQ(shell.status, 0) << shell.err;

    std::vector<std::string> lines = linesOf(Installation::readFile(path("shared.json")));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    lines.erase(lines.begin());
    std::sort(lines.begin(), lines.end());
    for (int n = 0; n < 8; ++n)
        // No feature has a field named runN: all weigh 0, and no cell counts.
        EXPECT_EQ(lines[size_t(n)], R"({"map":"Ridge.tnt","key":"metal","value":"","report":"run)" + std::to_string(n) +
                                        R"(","definitions":4,"cells":0,"total":0,"starts":[],"fairness":null,"spots":[],"fairnessByLand":null,"players":[],"moveClass":null})");
}

TEST_F(Totals, NoLineWhenThePictureIsNotWritten) {
    Installation::writeFile(path("mine.tga"), "somebody's file, not a picture");
    ASSERT_EQ(run(ridgeRun("other.tga", {"-k", "metal"})).status, 0);
    Installation::writeArchive(m_install.gameDir() + "/other.ufo", {{"maps\\Flat.tnt", buildRidge()}});
    ASSERT_EQ(run({"-m", "Flat.tnt", "-o", "flat.tga", "-k", "metal"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string why; // in standard output or standard error
    };
    const std::vector<Case> cases = {
        {{"-m", "Nowhere.tnt", "-o", "n.tga", "-k", "metal"}, "", "Unable to open map file: Nowhere.tnt"},
        {{"-m", "Ridge.tnt", "-o", "flat.tga", "-k", "metal"}, "n\n", "Aborted."},
        {{"-m", "Ridge.tnt", "-o", "flat.tga", "-k", "metal"}, "", "Aborted."},
        {{"-m", "Ridge.tnt", "-o", "mine.tga", "-k", "metal"}, "", "mine.tga: "},
        {{"-m", "Ridge.tnt", "-o", "r.tga", "-k", "metal", "-s", "0"}, "", "Bad marker size: 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--totals", "never.json"});
        const ChildResult result = run(args, c.input);
        EXPECT_NE((result.out + result.err).find(c.why), std::string::npos) << result.out << result.err;
        EXPECT_FALSE(fs::exists(path("never.json")));
    }
    // A definition file that fails to parse ends the run before the map is read.
    Installation::writeArchive(m_install.gameDir() + "/zz.ufo", {{"features\\broken.tdf", "[Broken]\n{\n\tmetal=1;\n"}});
    const ChildResult broken = run(ridgeRun("r.tga", {"-k", "metal"}, {"--totals", "never.json"}));
    EXPECT_NE(broken.err.find("Parse failure"), std::string::npos) << broken.err;
    EXPECT_FALSE(fs::exists(path("never.json")));
}

TEST_F(Totals, TotalsFileThatCannotBeWrittenEndsTheRunAfterThePicture) {
    const ChildResult result = run(ridgeRun("ridge.tga", {"-k", "metal"}, {"--totals", "no/such/folder/t.json"}));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "no/such/folder/t.json: Unable to open file for writing\n");
    EXPECT_TRUE(fs::exists(path("ridge.tga")));
}

// The stored picture was written by the program before the option existed.
TEST_F(Totals, WithoutTheOptionTheRunIsByteIdenticalToTheStoredOne) {
    const std::string expectedPicture =
        Installation::readFile(std::string(PROSPECTRA_SOURCE_DIR) + "/tests/console/expected/ridge-reclaimable-metal.tga");
    ASSERT_FALSE(expectedPicture.empty());
    const std::string expectedOut = kBanner + "Loading features ...\n\tTotal features examined: 7\n"
                                              "\tFeatures with reclaimable=1: 4\nLoading map ...\nAnalysing map ...\n"
                                              "Processing images ...\nWriting .TGA image file ...\n";
    for (bool withTotals : {false, true}) {
        SCOPED_TRACE(withTotals ? "with --totals" : "without --totals");
        fs::remove(path("ridge.tga"));
        const ChildResult result =
            run(ridgeRun("ridge.tga", kReclaimMetal, withTotals ? std::vector<std::string>{"--totals", "t.json"}
                                                                 : std::vector<std::string>{}));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, expectedOut);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(Installation::readFile(path("ridge.tga")) == expectedPicture);
        EXPECT_EQ(fs::exists(path("t.json")), withTotals);
    }
}

struct Start {
    int number;
    int32_t x, y; // cell
};

// An .ota whose [Schema 0] lists the starts, each somewhere inside its cell of 16 x 16 pixels.
std::string otaWith(const std::vector<Start> &starts, const std::string &headerLines = "") {
    std::string specials;
    for (size_t i = 0; i < starts.size(); ++i)
        specials += "\t\t\t[special" + std::to_string(i) + "]\n\t\t\t{\n\t\t\t\tspecialwhat=StartPos" +
                    std::to_string(starts[i].number) + ";\n\t\t\t\tXPos=" + std::to_string(starts[i].x * 16 + 7) +
                    ";\n\t\t\t\tZPos=" + std::to_string(starts[i].y * 16 + 15) + ";\n\t\t\t}\n";
    return "[GlobalHeader]\n{\n\tmissionname=Ridge;\n" + headerLines + "\t[Schema 0]\n\t{\n\t\t[specials]\n\t\t{\n" + specials +
           "\t\t}\n\t}\n}\n";
}

// The plain count over the placed features, with their weights in one survey.
std::string plainShares(const std::vector<Start> &starts, const std::map<Feature, int> &weight) {
    std::vector<testing_support::PlainStart> plainStarts;
    for (const Start &start : starts)
        plainStarts.push_back({start.number, start.x, start.y});
    std::vector<testing_support::WeightedCell> cells;
    for (const PlacedFeature &placed : kPlaced) {
        const auto found = weight.find(Feature(placed.number));
        cells.push_back({placed.x, placed.y, found == weight.end() ? 0 : found->second});
    }
    return testing_support::plainSharesJson(plainStarts, cells);
}

// The map's .ota comes from an archive of its own, found as the map is; each survey's line gains the
// starts' shares, equal to the plain count.
TEST_F(Totals, EachStartsShareEqualsAPlainCount) {
    const std::map<Feature, int> metal = {{Rock1, 12}, {Rock2, -3}, {Tree1, 0}, {Odd, 1}};
    const std::map<Feature, int> energy = {{Tree1, 30}};
    struct Case {
        const char *what;
        std::optional<std::string> ota;
        std::vector<Start> starts; // those the line must show
    };
    const std::vector<Start> twoTied = {{2, 10, 20}, {1, 30, 20}}; // Rock1 at 20,25 lies as far from both
    const std::vector<Start> three = {{1, 5, 5}, {2, 60, 30}, {3, 32, 16}};
    const std::vector<Case> cases = {
        {"no .ota", std::nullopt, {}},
        {"one start takes all", otaWith({{4, 0, 0}}), {{4, 0, 0}}},
        {"two starts, a tie to the lower number, listed last", otaWith(twoTied), twoTied},
        {"three starts", otaWith(three), three},
        {"a start on the last cell", otaWith({{1, 63, 31}, {2, 0, 0}}), {{1, 63, 31}, {2, 0, 0}}},
        {"a start off the map: none", otaWith({{1, 5, 5}, {2, 64, 5}}), {}},
        {"a broken .ota: none", otaWith(three).substr(0, 120), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path("t.json"));
        fs::remove(m_install.gameDir() + "/starts.ufo");
        if (c.ota)
            Installation::writeArchive(m_install.gameDir() + "/starts.ufo", {{"maps\\Ridge.ota", *c.ota}});
        ASSERT_EQ(run(ridgeRun("m.tga", kReclaimMetal, {"--totals", "t.json"})).status, 0);
        ASSERT_EQ(run(ridgeRun("e.tga", {"-k", "reclaimable", "-v", "1", "-r", "energy", "-c", "green"},
                               {"--totals", "t.json"}))
                      .status,
                  0);
        const std::vector<std::string> lines = linesOf(Installation::readFile(path("t.json")));
        ASSERT_EQ(lines.size(), 2u);
        const std::string metalCounts = R"("cells":4,"total":34)";
        const std::string energyCounts = R"("cells":2,"total":60)";
        EXPECT_EQ(straightLineFigures(lines[0].substr(lines[0].find(metalCounts) + metalCounts.size())),
                  plainShares(c.starts, metal));
        EXPECT_EQ(straightLineFigures(lines[1].substr(lines[1].find(energyCounts) + energyCounts.size())),
                  plainShares(c.starts, energy));
    }
    // The tie worked out by hand: Rock1 at 5,20 is start 2's; the tied Rock1 at 20,25, Rock1 at 50,10 and
    // Odd at 35,22 are start 1's.
    EXPECT_EQ(plainShares(twoTied, metal),
              R"(,"starts":[{"number":1,"x":30,"y":20,"cells":3,"total":25},{"number":2,"x":10,"y":20,"cells":1,"total":12}],"fairness":0.480})");
}

TEST(TotalsJson, StringsAreEscapedAndNeverInvalid) {
    struct Case {
        std::string bytes, json;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {"Lava Run.tnt", R"("Lava Run.tnt")"},
        {"\"\\/", R"("\"\\/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0\x1f\x7f", 3), "\"\\u0000\\u001f\x7f\""},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xE2\x82\xAC \xF0\x9F\x98\x80\""}, // kept: well-formed UTF-8
        {"\xE9t\xE9", R"("\u00e9t\u00e9")"},                       // Windows-1252 bytes
        {"\xC0\x80", R"("\u00c0\u0080")"},                         // overlong zero
        {"\xED\xA0\x80", R"("\u00ed\u00a0\u0080")"},             // a surrogate
        {"\xF4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"}, // beyond U+10FFFF
        {"\xE2\x82", R"("\u00e2\u0082")"},                         // cut short at the end
        {"\xE2\x82x", R"("\u00e2\u0082x")"},                       // cut short before a plain byte
    };
    for (const Case &c : cases) EXPECT_EQ(jsonString(c.bytes), c.json) << c.json;
}

} // namespace

namespace {

// A map split by a water channel (column 8, below the sea level of 10), for what the land adds to the line:
// start 2 alone east of the channel, starts 1 and 3 west of it; four metal patches, two of them one spot.
// Every figure below is worked out by hand.
TEST_F(Totals, TheLandAddsSpotsTerritoriesByLandIslandsAndPlayerCounts) {
    TNTContents plan;
    plan.width = 16;
    plan.height = 8;
    plan.seaLevel = 10;
    plan.heights.assign(16 * 8, 50);
    for (int32_t y = 0; y < 8; ++y)
        plan.heights[size_t(y) * 16 + 8] = 0;
    plan.featureNames = {"Patch"};
    for (const auto &[x, y] : std::vector<std::pair<int32_t, int32_t>>{{5, 2}, {6, 3}, {9, 4}, {14, 7}})
        plan.place(x, y, 0);
    plan.tileGraphics = {uniformTile(60)};
    Installation::writeArchive(m_install.gameDir() + "/channel.ufo",
                               {{"maps\\Channel.tnt", testing_support::buildMap(plan)},
                                {"maps\\Channel.ota", otaWith({{1, 2, 2}, {2, 13, 2}, {3, 3, 6}},
                                                               "\tnumplayers=2, 3;\n")}});
    const ChildResult result = run({"-m", "Channel.tnt", "-o", "c.tga", "-k", "indestructible", "-v", "1", "-r",
                                    "metal", "--totals", "c.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Straight line: A (5,2) and B (6,3) are start 1's, C (9,4) and D (14,7) start 2's. By land the channel
    // keeps start 2 apart, and B is 3√2 from start 3 but 3 + √2 from start 1. The spot of A and B lies at
    // their mean (5.5, 2.5), in start 1's territory.
    EXPECT_EQ(Installation::readFile(path("c.json")),
              R"({"map":"Channel.tnt","key":"indestructible","value":"1","report":"metal","definitions":1,"cells":4,"total":12,)"
              R"("starts":[{"number":1,"x":2,"y":2,"cells":2,"total":6,"spots":1,"nearestSpots":[3.5,7.3,13.0],"byLand":{"cells":1,"total":3},"island":false},)"
              R"({"number":2,"x":13,"y":2,"cells":2,"total":6,"spots":2,"nearestSpots":[4.5,5.1,7.5],"byLand":{"cells":2,"total":6},"island":true},)"
              R"({"number":3,"x":3,"y":6,"cells":0,"total":0,"spots":0,"nearestSpots":[4.3,6.3,11.0],"byLand":{"cells":1,"total":3},"island":false}],)"
              R"("fairness":0.000,"spots":[{"x":5.5,"y":2.5,"cells":2,"total":6},{"x":9.0,"y":4.0,"cells":1,"total":3},)"
              R"({"x":14.0,"y":7.0,"cells":1,"total":3}],"fairnessByLand":0.500,)"
              R"("players":[{"count":2,"fairness":1.000,"fairnessByLand":1.000,"starts":[)"
              R"({"number":1,"cells":2,"total":6,"byLand":{"cells":2,"total":6}},{"number":2,"cells":2,"total":6,"byLand":{"cells":2,"total":6}}]},)"
              R"({"count":3,"fairness":0.000,"fairnessByLand":0.500,"starts":[)"
              R"({"number":1,"cells":2,"total":6,"byLand":{"cells":1,"total":3}},{"number":2,"cells":2,"total":6,"byLand":{"cells":2,"total":6}},)"
              R"({"number":3,"cells":0,"total":0,"byLand":{"cells":1,"total":3}}]}],"moveClass":null})"
              "\n");
}

// A sea level outside the range of a height is none: the line's land figures are null, never made up.
TEST_F(Totals, ASeaLevelOutOfRangeLeavesTheLandFiguresNull) {
    TNTContents plan;
    plan.width = 4;
    plan.height = 2;
    plan.seaLevel = 300;
    plan.featureNames = {"Patch"};
    plan.place(2, 1, 0);
    plan.tileGraphics = {uniformTile(60)};
    Installation::writeArchive(m_install.gameDir() + "/odd.ufo",
                               {{"maps\\Odd.tnt", testing_support::buildMap(plan)},
                                {"maps\\Odd.ota", otaWith({{1, 0, 0}, {2, 3, 1}}, "\tnumplayers=2;\n")}});
    ASSERT_EQ(run({"-m", "Odd.tnt", "-o", "o.tga", "-k", "indestructible", "-v", "1", "-r", "metal", "--totals",
                   "o.json"})
                  .status,
              0);
    EXPECT_EQ(Installation::readFile(path("o.json")),
              R"({"map":"Odd.tnt","key":"indestructible","value":"1","report":"metal","definitions":1,"cells":1,"total":3,)"
              R"("starts":[{"number":1,"x":0,"y":0,"cells":0,"total":0,"spots":0,"nearestSpots":[2.2],"byLand":null,"island":null},)"
              R"({"number":2,"x":3,"y":1,"cells":1,"total":3,"spots":1,"nearestSpots":[1.0],"byLand":null,"island":null}],)"
              R"("fairness":0.000,"spots":[{"x":2.0,"y":1.0,"cells":1,"total":3}],"fairnessByLand":null,"players":[{"count":2,"fairness":0.000,"fairnessByLand":null,"starts":[)"
              R"({"number":1,"cells":0,"total":0,"byLand":null},{"number":2,"cells":1,"total":3,"byLand":null}]}],"moveClass":null})"
              "\n");
}

} // namespace

namespace {

// A map of two levels with a cliff between them (columns 0-3 at 60, 4-7 at 200), and a wall that blocks
// column 5 when it is placed: the reach by land of each movement class, or the line that says there is none.
TEST_F(Totals, MovementClassesFollowTheirSlopesAndBlockingFeatures) {
    const std::string moveInfo = "[CLASS0]\n{\n  Name = TRACKED;\n  MaxSlope = 20;\n}\n"
                                 "[CLASS1]\n{\n  Name = WALKER;\n  FootprintX = 1;\n  FootprintZ = 1;\n}\n";
    const auto cliffMap = [](bool wall) {
        TNTContents plan;
        plan.width = 8;
        plan.height = 2;
        plan.seaLevel = 50;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 8; ++x)
                plan.heights.push_back(x < 4 ? 60 : 200);
        plan.featureNames = {"Patch", "Wall"};
        plan.place(2, 0, 0);
        if (wall)
            plan.place(5, 0, 1);
        plan.tileGraphics = {uniformTile(60)};
        return testing_support::buildMap(plan);
    };
    struct Case {
        const char *what;
        bool moveInfoShipped;
        bool wall;
        std::vector<std::string> moveClass; // the option, if given
        std::string island;                 // the two starts' "island" fields, in order
        std::string lineEnd;
        std::string err;
    };
    const std::string noClass = "\"moveClass\":null}\n";
    for (const Case &c : std::vector<Case>{
             {"no class: every land cell", true, true, {}, "false false", noClass, ""},
             {"a slope-limited class stops at the cliff", true, false, {"--move-class", "tracked"}, "true true",
              "\"moveClass\":\"TRACKED\"}\n", ""},
             {"a walker climbs it", true, false, {"--move-class", "WALKER"}, "false false",
              "\"moveClass\":\"WALKER\"}\n", ""},
             {"but not through a blocking wall", true, true, {"--move-class", "WALKER"}, "true true",
              "\"moveClass\":\"WALKER\"}\n", ""},
             {"a class the file lacks", true, false, {"--move-class", "NOPE"}, "false false", noClass,
              "No movement class NOPE in gamedata\\moveinfo.tdf: reach by land counts every land cell\n"},
             {"no file", false, false, {"--move-class", "TRACKED"}, "false false", noClass,
              "No movement classes gamedata\\moveinfo.tdf in the game's files: reach by land counts every land "
              "cell\n"},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<ArchiveFile> files = {
            {"maps\\Cliff.tnt", cliffMap(c.wall)},
            {"maps\\Cliff.ota", otaWith({{1, 0, 0}, {2, 7, 1}})},
            {"features\\walls.tdf", "[Wall]\n{\n\tblocking=1;\n\tfootprintx=1;\n\tfootprintz=2;\n}\n"}};
        if (c.moveInfoShipped)
            files.push_back({"gamedata\\moveinfo.tdf", moveInfo});
        Installation::writeArchive(m_install.gameDir() + "/cliff.ufo", files);
        fs::remove(path("c.json"));
        fs::remove(path("c.tga"));
        std::vector<std::string> args = {"-m", "Cliff.tnt", "-o", "c.tga", "-k", "indestructible",
                                         "-v", "1", "--totals", "c.json"};
        args.insert(args.end(), c.moveClass.begin(), c.moveClass.end());
        const ChildResult result = run(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, c.err);
        const std::string line = Installation::readFile(path("c.json"));
        std::string islands;
        for (size_t at = line.find("\"island\":"); at != std::string::npos; at = line.find("\"island\":", at + 1))
            islands += (islands.empty() ? "" : " ") + line.substr(at + 9, line[at + 9] == 't' ? 4 : 5);
        EXPECT_EQ(islands, c.island) << line;
        EXPECT_TRUE(line.ends_with(c.lineEnd)) << line;
    }
}

} // namespace
