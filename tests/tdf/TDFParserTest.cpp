/*
 * Runs parseFeatureFile over short texts and over real definition files, and checks what it leaves
 * behind: the database entries with their weights, the number of sections examined and the syntax
 * error. The helper parse makes the call and turns its result into an Outcome, while listEntries
 * reads the database back as one string that a table row can spell out. The caller owns the
 * database and passes it by reference, so entries build up across calls that share one. The count
 * travels in the filter, which the parser updates.
 */
#include "tests/common/RealData.h"
#include "tdf/TDFParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>


using namespace prospectra;

namespace {

struct Outcome {
    int32_t examined = 0;
    std::string entries; // "name:weight" in name order, blank-separated
    std::string error;   // the syntax error's line, with a newline as the console prints it
    bool failed = false;
};

// Looks up the given names in the given order and skips those that are absent, so the result
// doesn't depend on how the database orders its entries. An entry whose name isn't in the list
// goes unnoticed here. The empty name shows as ":1" when its weight is 1.
std::string listEntries(const FeatureDatabase &database, const std::vector<std::string> &names) {
    std::string out;
    for (const std::string &name : names) {
        if (const FeatureRecord *record = database.find(name)) {
            EXPECT_EQ(record->name, name);
            out += (out.empty() ? "" : " ") + name + ":" + std::to_string(record->weight);
        }
    }
    return out;
}

// Takes the filter by value: the parser counts in this copy, so the shared constants below stay at
// 0 and each call reports its own count.
Outcome parse(const std::string &text, FeatureFilter filter, FeatureDatabase &database) {
    Outcome outcome;
    // Both captures must be ended by their Get calls before the next parse, since GoogleTest
    // allows only one active capture per stream.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const FeatureFileParse parsed = parseFeatureFile(std::string_view(text), database, filter);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a library prints nothing";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a library prints nothing";
    if (!parsed.outcome) {
        outcome.failed = true;
        EXPECT_EQ(parsed.outcome.error().origin, "") << "the caller names the file";
        // The added newline also keeps the error of a failed parse from ever being empty, so an
        // empty string can stand for success in the tables.
        outcome.error = parsed.outcome.error().message + "\n";
    }
    // Read after a failure too: "[A] { a=b }" is an error, yet its section counts as examined.
    outcome.examined = filter.examined;
    return outcome;
}

struct ParseCase {
    const char *text;
    FeatureFilter filter;
    int32_t examined;
    const char *entries; // among the names A..Z, R1, r1 and the empty name
    const char *error;   // empty when the parse succeeds
};

// GoogleTest finds this by argument-dependent lookup and shows the input text for a parameter
// instead of its raw bytes.
void PrintTo(const ParseCase &c, std::ostream *out) { *out << c.text; }

class ParserTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParserTable, ExaminedEntriesAndErrors) {
    const ParseCase &c = GetParam();
    FeatureDatabase database;
    const Outcome outcome = parse(c.text, c.filter, database);
    // Expected entries in the table must follow this order: the empty name, R1, r1, then A to Z.
    std::vector<std::string> names{"", "R1", "r1"};
    for (char n = 'A'; n <= 'Z'; ++n)
        names.emplace_back(1, n);
    EXPECT_EQ(outcome.examined, c.examined) << c.text;
    EXPECT_EQ(listEntries(database, names), c.entries) << c.text;
    EXPECT_EQ(outcome.error, c.error) << c.text;
    EXPECT_EQ(outcome.failed, *c.error != '\0') << c.text;
}

// With no value to match, any word or number in "metal" is accepted; with no report field, a match
// weighs 1, so even "metal=0" gives A:1.
const FeatureFilter metalAny{"metal", "", "", 0};
const FeatureFilter vents{"category", "steamvents", "", 0};
// Matches on one field and takes the weight from another: "reclaimable=1; metal=35.9;" gives 35,
// and a match without "metal" gives 0.
const FeatureFilter reclaimMetal{"reclaimable", "1", "metal", 0};

INSTANTIATE_TEST_SUITE_P(Grammar, ParserTable, testing::Values(
    ParseCase{"", metalAny, 0, "", ""},
    ParseCase{"[A] {}", metalAny, 1, "", ""},
    // matching: WORD as text, NUMBER as number, empty value accepts any; TEXT and empty values never match
    ParseCase{"[A] { metal=0; }\n[B] { metal=; }\n[C] { metal=a b; }\n[D] { metal=x; }", metalAny, 4, "A:1 D:1", ""},
    ParseCase{"[V] { category=steamvents; }\n[W] { category=steam vents; }\n[X] { Category=steamvents; }",
              vents, 3, "V:1", ""},
    ParseCase{"[A] { k=0; }\n[B] { k=abc; }\n[C] { k=1; }", FeatureFilter{"k", "abc", "", 0}, 3, "A:1 B:1", ""},
    ParseCase{"[A] { k=2.0; }\n[B] { k=+2; }\n[C] { k=2.5; }", FeatureFilter{"k", "2", "", 0}, 3, "A:1 B:1", ""},
    ParseCase{"[A] { a=1; b=x; }", FeatureFilter{"", "1", "", 0}, 1, "", ""},
    // weights: the report field's whole part; a WORD gives 1; missing, empty or TEXT leaves 0
    ParseCase{"[R] { reclaimable=1; metal=35.9; }\n[S] { metal=-2.5; reclaimable=1.0; }\n[T] { reclaimable=1; }",
              reclaimMetal, 3, "R:35 S:-2 T:0", ""},
    ParseCase{"[U] { reclaimable=1; metal=lots; }\n[V] { metal=5; reclaimable=1; metal=7; metal=; }\n"
              "[W] { reclaimable=1; metal=0; }\n[X] { reclaimable=1; metal=a lot; }\n[Y] { reclaimable=0; metal=9; }",
              reclaimMetal, 5, "U:1 V:7 W:0 X:0", ""},
    ParseCase{"[A] { reclaimable=1; metal=123456789012345678901234567890; }\n"
              "[B] { reclaimable=1; metal=-123456789012345678901234567890; }",
              reclaimMetal, 2, "A:2147483647 B:-2147483648", ""},
    // later definitions of a name: a matching one replaces the weight, a non-matching one leaves it
    ParseCase{"[R1] { reclaimable=1; metal=3; }\n[r1] { reclaimable=1; metal=4; }\n[R1] { reclaimable=1; metal=5; }\n"
              "[R1] { reclaimable=0; metal=6; }",
              reclaimMetal, 4, "R1:5 r1:4", ""},
    ParseCase{"[] { metal=1; }", metalAny, 1, ":1", ""},
    // the real files' style: tabs, CR LF, "{" on its own line, forgotten semicolons, comments
    ParseCase{"[A]\r\n\t{\r\n\tworld=All Worlds;\r\n\tmetal=101\r\n\tdamage=160;//640\r\n\t}\r\n\r\n"
              "[B]\n{\nmetal=5 // rich\n}\n// Copyright 1998 \"sWs\"",
              metalAny, 2, "A:1 B:1", ""},
    // syntax errors: the line where scanning for the offending token began, the token's text
    ParseCase{"[A] { a=b }", metalAny, 1, "", "1: parse error at token '}'\n"},
    ParseCase{"[A]\n{\nx=1;\ny=2;\nz=3;\nw=4;\nmetal=b }\n", metalAny, 1, "", "7: parse error at token '}'\n"},
    ParseCase{"[A] { metal=1; }\n[B]\n{\nmetal=2;\n\n\n[C]", metalAny, 2, "A:1", "4: parse error at token '[C]'\n"},
    ParseCase{"[A] metal=1;", metalAny, 1, "", "1: parse error at token 'metal'\n"},
    ParseCase{"[A] { metal=1;", metalAny, 1, "", "1: parse error at token ''\n"},
    ParseCase{"{ metal=1; }", metalAny, 0, "", "1: parse error at token '{'\n"},
    ParseCase{"[A] { metal ; }", metalAny, 1, "", "1: parse error at token ';'\n"},
    ParseCase{"[A] { metal=1=2; }", metalAny, 1, "", "1: parse error at token '='\n"},
    ParseCase{"[A] { metal=1.5e3; }", metalAny, 1, "", "1: parse error at token 'e3'\n"}));

TEST(TDFParser, TextEndsAtFirstZeroByte) {
    FeatureDatabase database;
    // The explicit length of 22 keeps the zero byte and the five characters after it in the
    // string. If the parser read past the zero, the unfinished [B] would raise the count to 2 and
    // cause an error.
    const std::string text("[A] { metal=1; }\0[B] {", 22);
    const Outcome outcome = parse(text, metalAny, database);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.examined, 1);
}

TEST(TDFParser, DatabaseAndCountCarryAcrossFiles) {
    // A name defined in two files, both matching: the later file's weight, one entry.
    FeatureDatabase database;
    // A single modifiable copy serves both calls, so its count goes from 0 to 2. The helper parse
    // would not do here, as it counts in a copy of its own.
    FeatureFilter filter = reclaimMetal;
    ASSERT_TRUE(parseFeatureFile("[R] { reclaimable=1; metal=3; }", database, filter).outcome);
    ASSERT_TRUE(parseFeatureFile("[R] { reclaimable=1; metal=5; }", database, filter).outcome);
    EXPECT_EQ(filter.examined, 2);
    ASSERT_EQ(database.size(), 1u);
    EXPECT_EQ(database.find("R")->weight, 5);
}

// Binary mode leaves CR LF pairs as they are in the file, so the parser meets the real line ends.
// A file that can't be opened reads as an empty string.
std::string readFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Definitions written by the game's community parse, and every section with a number in "footprintx" is kept.
TEST(TDFParser, CommunityDefinitionFiles) {
    SKIP_WITHOUT_REALDATA();
    const std::filesystem::path dir = std::filesystem::path(PROSPECTRA_REALDATA_DIR) / "features";
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        const std::string text = readFile(entry.path());
        // Takes every "[" as the start of a section, which holds only while these files have none
        // in comments or values.
        const auto headers = std::count(text.begin(), text.end(), '[');
        FeatureDatabase database;
        const Outcome outcome = parse(text, FeatureFilter{"footprintx", "", "", 0}, database);
        EXPECT_FALSE(outcome.failed) << entry.path() << outcome.error;
        EXPECT_EQ(outcome.examined, headers) << entry.path();
        // Repeated names share one entry, so this equality also requires that no name occurs twice
        // within a file.
        EXPECT_EQ(static_cast<long>(database.size()), headers) << entry.path();
        ++files;
    }
    // Without this count, an empty directory would pass, since the loop's checks would never run.
    EXPECT_EQ(files, 5);

    FeatureDatabase rocks;
    parse(readFile(dir / "rev31-green-ROCKS.TDF"), reclaimMetal, rocks);
    // Stops the test if the entry is absent, as the next line dereferences the result.
    ASSERT_NE(rocks.find("Rock"), nullptr);
    EXPECT_EQ(rocks.find("Rock")->weight, 100);

    FeatureDatabase wrecks;
    parse(readFile(dir / "rota-corpses-Armamph_dead.tdf"), reclaimMetal, wrecks);
    // The names are looked up in lower case because lookups distinguish case.
    EXPECT_EQ(listEntries(wrecks, {"armamph_dead", "armamph_heap"}), "armamph_dead:101 armamph_heap:51");
}

} // namespace
