// Paths of the original platform looked up on a file system that tells case apart.
#include <gtest/gtest.h>

#include "base/PathIgnoringCase.h"

#include "tests/common/TempDir.h"

#include <fstream>

using namespace prospectra;

namespace fs = std::filesystem;
using prospectra::EntryKind;
using prospectra::Wildcards;

namespace {

// A folder with names in several cases, of both kinds:
//   MAPS/ Maps/ maps/  (maps/ holds Sub/Map.TNT)
//   totala1.hpi (a file)  TOTALA1.HPI/ (a folder)
//   Rev31.GP3 REV31.gp3 (files, neither spelt as the game writes it)
//   \xc9t\xe9 (a file named in Latin-1)
class CaseVariants : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "Windows file systems keep one name per spelling, whatever its case";
#endif
        for (const char *folder : {"MAPS", "Maps", "maps/Sub", "TOTALA1.HPI"})
            fs::create_directories(m_dir.path() / folder);
        for (const char *file : {"maps/Sub/Map.TNT", "totala1.hpi", "Rev31.GP3", "REV31.gp3", "\xc9t\xe9"})
            std::ofstream(m_dir.path() / file) << "x";
    }
    const fs::path &dir() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

} // namespace

TEST_F(CaseVariants, OneEntryPerName)
{
    struct Case {
        const char *name;
        EntryKind kind;
        Wildcards wildcards;
        const char *found; // nullptr: none
    };
    const Case cases[] = {
        // The exact spelling wins over variants earlier in byte order.
        {"maps", EntryKind::directory, Wildcards::off, "maps"},
        {"Maps", EntryKind::any, Wildcards::off, "Maps"},
        // Without it, the first variant in byte order, whichever the directory order.
        {"mApS", EntryKind::directory, Wildcards::off, "MAPS"},
        {"rev31.gp3", EntryKind::file, Wildcards::off, "REV31.gp3"},
        // The kind asked for passes over an exact spelling of the other kind.
        {"totala1.hpi", EntryKind::directory, Wildcards::off, "TOTALA1.HPI"},
        {"TOTALA1.HPI", EntryKind::file, Wildcards::off, "totala1.hpi"},
        {"Totala1.Hpi", EntryKind::any, Wildcards::off, "TOTALA1.HPI"},
        {"maps", EntryKind::file, Wildcards::off, nullptr},
        // Only ASCII letters fold; other bytes must be equal.
        {"\xc9T\xe9", EntryKind::file, Wildcards::off, "\xc9t\xe9"},
        {"\xe9t\xe9", EntryKind::file, Wildcards::off, nullptr},
        {"missing.hpi", EntryKind::any, Wildcards::off, nullptr},
        // Wildcards only where asked for; a pattern takes the first match in byte order.
        {"*.gp3", EntryKind::file, Wildcards::on, "REV31.gp3"},
        {"?aps", EntryKind::directory, Wildcards::on, "MAPS"},
        {"*.gp3", EntryKind::file, Wildcards::off, nullptr},
        // A lookup never leaves its folder, whatever the disk holds.
        {"..", EntryKind::any, Wildcards::off, nullptr},
        {".", EntryKind::directory, Wildcards::off, nullptr},
        {"", EntryKind::any, Wildcards::off, nullptr},
        {"maps/Sub", EntryKind::directory, Wildcards::off, nullptr},
        {"maps\\Sub", EntryKind::directory, Wildcards::off, nullptr},
        {"/tmp", EntryKind::directory, Wildcards::off, nullptr},
        {"../" , EntryKind::any, Wildcards::on, nullptr},
    };
    for (const Case &c : cases) {
        std::optional<std::string> found = prospectra::entryIgnoringCase(dir(), c.name, c.kind, c.wildcards);
        EXPECT_EQ(found.value_or("(none)"), c.found ? c.found : "(none)") << c.name;
    }
}

TEST_F(CaseVariants, WalkStopsAtTheFirstMissingComponentAndKeepsTheRest)
{
    struct Case {
        const char *path;
        EntryKind last;
        const char *walked;
        size_t found;
    };
    const Case cases[] = {
        {"maps\\SUB/map.tnt", EntryKind::file, "maps/Sub/Map.TNT", 3},
        // Each component is chosen on its own, and no other spelling is tried when it leads nowhere: the
        // folder spelt exactly is taken even where only another spelling holds the rest.
        {"MAPS\\sub/map.tnt", EntryKind::file, "MAPS/sub/map.tnt", 1},
        {"mApS\\Sub", EntryKind::directory, "MAPS/Sub", 1},
        {"maps\\sub", EntryKind::any, "maps/Sub", 2},
        {"Maps\\Sub\\Map.TNT", EntryKind::file, "Maps/Sub/Map.TNT", 1},
        {"maps\\..\\Rev31.gp3", EntryKind::file, "maps/../REV31.gp3", 3},
        {"maps\\Sub\\..", EntryKind::file, "maps/Sub/..", 2},
        {"totala1.hpi\\x", EntryKind::any, "TOTALA1.HPI/x", 1},
        {"nowhere\\Map.TNT", EntryKind::file, "nowhere/Map.TNT", 0},
    };
    for (const Case &c : cases) {
        prospectra::PathWalk walk = prospectra::walkIgnoringCase(dir(), prospectra::pathComponents(c.path), c.last);
        EXPECT_EQ(walk.path, dir() / c.walked) << c.path;
        EXPECT_EQ(walk.found, c.found) << c.path;
    }
}

TEST(PathComponents, EitherSeparatorAndNoEmptyComponents)
{
    EXPECT_EQ(prospectra::pathComponents("\\maps//Sub\\Map.TNT\\"), (std::vector<std::string>{"maps", "Sub", "Map.TNT"}));
    EXPECT_EQ(prospectra::pathComponents("C:\\..\\.\\x"), (std::vector<std::string>{"C:", "..", ".", "x"}));
    EXPECT_TRUE(prospectra::pathComponents("\\/").empty());
}

// On POSIX systems only a leading separator names a root: "C:" is a folder's name as any other, as the
// console program has always read it. On Windows a drive names one too: "C:\" that drive's root, "C:"
// alone its current folder, and a leading separator the current drive's root.
TEST(PathStart, NamesTheRootAsThePlatformDoes)
{
    struct Case {
        const char *path;
        const char *root;
        size_t length;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"/games/TA", "\\", 1}, {"\\games\\TA", "\\", 1}, {"games/TA", "", 0}, {"C:\\TA", "C:\\", 3},
        {"c:/TA", "c:\\", 3},   {"C:TA", "C:", 2},           {"C:", "C:", 2},     {"1:\\TA", "", 0},
        {"", "", 0},
#else
        {"/games/TA", "/", 1}, {"\\games\\TA", "/", 1}, {"games/TA", "", 0},
        {"C:\\TA", "", 0},      {"C:", "", 0},           {"", "", 0},
#endif
    };
    for (const Case &c : cases) {
        const prospectra::PathStart start = prospectra::pathStart(c.path);
        EXPECT_EQ(start.root, std::filesystem::path(c.root)) << c.path;
        EXPECT_EQ(start.length, c.length) << c.path;
    }
}

TEST(Wildcard, MatchesWithoutRegardToCase)
{
    struct Case {
        const char *pattern, *name;
        bool match;
    };
    const Case cases[] = {
        {"*.hpi", "totala1.hpi", true}, {"*.hpi", "TOTALA1.HPI", true}, {"*.hpi", "a.hpix", false},
        {"*.hpi", ".hpi", true},        {"rev31.gp3", "Rev31.GP3", true}, {"rev31.gp3", "rev31.gp", false},
        {"?.tnt", "a.tnt", true},        {"?.tnt", "ab.tnt", false},      {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},      {"", "", true},                  {"*", "", true},
        {"\xe9*", "\xe9t\xe9", true},    {"\xe9*", "\xc9t\xe9", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prospectra::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}
