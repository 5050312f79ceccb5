// Loading the feature catalogue from the archives of a small installation.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tests/common/BoundGameFiles.h"
#include "tests/common/Installation.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/SharedLibrary.h"
#include "surveycore/Catalogue.h"

using namespace prospectra;

namespace {

// Result of one load. Both streams are put together from the notes the load reports, not captured
// from the process, and an empty error means that the load succeeded.
struct Outcome {
    std::string out, err, error; // the notes as the console shows them on its two streams; the failure
    int32_t examined = 0;
};

// Runs one load and records everything a test can check about it. The filter is copied because the
// load counts in it, so the caller's filter can be used again; the database is the caller's and
// keeps what was entered, even when the load fails.
Outcome load(prospectra::GameFiles &gameFiles, FeatureDatabase &database, const FeatureFilter &filterIn, bool debug) {
    FeatureFilter filter = filterIn;
    Outcome outcome;
    const CatalogueNotes notes = [&](const CatalogueNote &note) {
        // Three kinds of note count as debug output and are dropped without it. A syntax error is
        // recorded either way.
        switch (note.kind) {
        case CatalogueNote::Kind::ArchiveExamined:
            if (debug) outcome.out += "Examining archive " + note.text + "\n";
            break;
        case CatalogueNote::Kind::FileLoading:
            if (debug) outcome.out += "Loading Features from " + note.text + "\n";
            break;
        case CatalogueNote::Kind::SemicolonSupplied:
            if (debug) outcome.out += "Lexer warning: missing semicolon\n";
            break;
        case CatalogueNote::Kind::SyntaxError:
            outcome.err += note.text + "\n";
            break;
        }
    };
    // Capturing starts just before the load and both captures are fetched right after it, failed
    // or not. Google Test allows only one capture per stream at a time, so one left open would
    // break the next load.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    if (const prospectra::Result<void> loaded = loadFeatureCatalogue(gameFiles, filter, database, notes); !loaded)
        outcome.error = loaded.error().text();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a library prints nothing";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a library prints nothing";
    // Read after a failure as well, so that tests can tell how far the load came.
    outcome.examined = filter.examined;
    return outcome;
}

// No value is set, only the key and the reported field. A definition with metal=0 is kept too: the
// 307 entries expected of the many files below include U0.
FeatureFilter metalFilter() {
    FeatureFilter filter;
    filter.key = "metal";
    filter.report = "metal";
    return filter;
}

std::string definition(const std::string &name, int metal) {
    return "[" + name + "]\r\n{\r\n\tmetal=" + std::to_string(metal) + ";\r\n}\r\n";
}

} // namespace

TEST(Catalogue, PatternOrderDepthFirstWalkDebugLinesAndLaterArchivesWin) {
    Installation install;
    const std::string g = install.gameDir();
    // The archives are written in another order than the one expected below, so the order of the
    // walk cannot come from their creation. R is defined in four of the archives that are read,
    // each time with another metal, to show which one wins.
    Installation::writeArchive(g + "/b.hpi", {{"features\\a.tdf", definition("A", 1)},
                                              {"features\\sub\\b.tdf", definition("B", 2)},
                                              {"features\\z.tdf", definition("R", 2)}});
    Installation::writeArchive(g + "/a.UFO", {{"features\\u.tdf", definition("R", 1)}});
    // An archive without feature files is still examined, but no loading line follows it.
    Installation::writeArchive(g + "/c.ccx", {{"maps\\x.tnt", "no features here"}});
    Installation::writeArchive(g + "/d.gpf", {{"features\\d.tdf", definition("R", 4)}});
    Installation::writeArchive(g + "/rev31.gp3", {{"features\\r.tdf", definition("R", 5)}});
    // This archive must not be read at all: it would add O and raise R to 9.
    Installation::writeArchive(g + "/other.gp3", {{"features\\o.tdf", definition("R", 9) + definition("O", 9)}});
    // Files lying loose in the game directory are no source either, so L must not appear in the
    // database.
    Installation::writeFile(g + "/features/loose.tdf", definition("L", 7));
    Installation::writeFile(g + "/readme.txt", "not an archive");

    prospectra::GameFiles gameFiles = boundGameFiles();
    FeatureDatabase database;
    Outcome outcome = load(gameFiles, database, metalFilter(), true);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.err, "");
    // Comparing the whole text pins down the order of archives and files, and also that other.gp3
    // and readme.txt are not mentioned. The subdirectory's file comes between a.tdf and z.tdf, so
    // a directory is walked at its own place in the listing.
    EXPECT_EQ(outcome.out, "Examining archive " + g + "\\a.UFO\n"
                           "Loading Features from features\\u.tdf\n"
                           "Examining archive " + g + "\\b.hpi\n"
                           "Loading Features from features\\a.tdf\n"
                           "Loading Features from features\\sub\\b.tdf\n"
                           "Loading Features from features\\z.tdf\n"
                           "Examining archive " + g + "\\c.ccx\n"
                           "Examining archive " + g + "\\d.gpf\n"
                           "Loading Features from features\\d.tdf\n"
                           "Examining archive " + g + "\\rev31.gp3\n"
                           "Loading Features from features\\r.tdf\n");
    // Overridden definitions count as examined: A, B and four times R make 6, while the database
    // holds only the 3 names.
    EXPECT_EQ(outcome.examined, 6);
    EXPECT_EQ(database.size(), 3u);
    ASSERT_NE(database.find("R"), nullptr);
    EXPECT_EQ(database.find("R")->weight, 5);
    EXPECT_EQ(database.find("B")->weight, 2);

    // Without debug nothing is printed.
    FeatureDatabase quiet;
    // The same archive object serves a second load; only the database and the filter are new.
    EXPECT_EQ(load(gameFiles, quiet, metalFilter(), false).out, "");
}

// The four filters of a map survey in one walk: each ends with the database and count a load of its own
// gives, later archives still winning, and a definition that several filters keep kept by each.
TEST(Catalogue, SeveralFiltersInOneWalkEndAsTheirOwnLoads) {
    Installation install;
    const std::string g = install.gameDir();
    const auto feature = [](const std::string &name, const std::string &fields) {
        return "[" + name + "]\r\n{\r\n" + fields + "}\r\n";
    };
    // Rock is defined here with metal 4 and again in rev31.gp3 with metal 6 and energy 2, so the
    // two filters that keep it must both end with the later figures.
    Installation::writeArchive(g + "/a.hpi",
                               {{"features\\rocks.tdf", feature("Rock", "\treclaimable=1;\r\n\tmetal=4;\r\n") +
                                                        feature("Tree", "\treclaimable=1;\r\n\tenergy=7;\r\n")},
                                {"features\\vents.tdf", feature("Vent", "\tcategory=steamvents;\r\n")}});
    Installation::writeArchive(g + "/b.ufo", {{"features\\p.tdf", feature("Patch", "\tindestructible=1;\r\n\tmetal=9;\r\n")}});
    Installation::writeArchive(g + "/rev31.gp3", {{"features\\r.tdf", feature("Rock", "\treclaimable=1;\r\n\tmetal=6;\r\n\tenergy=2;\r\n")}});

    // Each filter names a key, the value it must have and the field whose number becomes the
    // weight. The first and the last select by the same key and value and differ only in that
    // field.
    const std::vector<FeatureFilter> filters = {{"reclaimable", "1", "metal"}, {"indestructible", "1", "metal"},
                                                {"category", "steamvents", ""}, {"reclaimable", "1", "energy"}};
    const std::vector<std::string> names = {"Rock", "Tree", "Vent", "Patch"};
    prospectra::GameFiles gameFiles = boundGameFiles();
    std::vector<FeatureFilter> together = filters;
    // Has its full size before the selections are made. The selections refer to the elements of
    // these two vectors, where the results are read afterwards, so neither vector may grow from
    // here on.
    std::vector<FeatureDatabase> databases(filters.size());
    std::vector<CatalogueSelection> selections;
    for (size_t i = 0; i < filters.size(); ++i)
        selections.push_back({together[i], databases[i]});
    ASSERT_TRUE(loadFeatureCatalogue(gameFiles, selections));

    for (size_t i = 0; i < filters.size(); ++i) {
        SCOPED_TRACE(filters[i].key + "=" + filters[i].value + " " + filters[i].report);
        // Starts from the untouched filter, not from the one used in the common walk, whose count
        // has already been raised.
        FeatureFilter alone = filters[i];
        FeatureDatabase own;
        ASSERT_TRUE(loadFeatureCatalogue(gameFiles, alone, own));
        EXPECT_EQ(together[i].examined, alone.examined);
        EXPECT_EQ(databases[i].size(), own.size());
        for (const std::string &name : names) {
            const FeatureRecord *mine = databases[i].find(name), *theirs = own.find(name);
            // Both must know the name or both must not. After this, checking one pointer is enough
            // before both are followed.
            ASSERT_EQ(mine == nullptr, theirs == nullptr) << name;
            if (mine) {
                EXPECT_EQ(mine->weight, theirs->weight) << name;
            }
        }
    }
    // Fixed figures besides the comparison, which alone would also pass if both ways of loading
    // were wrong in the same manner.
    EXPECT_EQ(databases[0].find("Rock")->weight, 6);
    EXPECT_EQ(databases[3].find("Rock")->weight, 2);
    EXPECT_EQ(databases[1].size(), 1u);
}

// A game directory given to the archive object replaces the library's answer for the catalogue too.
TEST(Catalogue, ReadsTheGameDirectoryTheArchivesAreGiven) {
    Installation install;
    // Left unnormalised, with the ".." inside, because the debug line is expected to repeat the
    // path exactly as it was given.
    const std::string other = install.gameDir() + "/../elsewhere";
    std::filesystem::create_directories(other);
    Installation::writeArchive(install.gameDir() + "/a.hpi", {{"features\\a.tdf", definition("A", 1)}});
    Installation::writeArchive(other + "/b.hpi", {{"features\\b.tdf", definition("B", 2)}});
    prospectra::GameFiles gameFiles = boundGameFiles();
    // Has to come before the load. The installation's own a.hpi must then stay unseen.
    gameFiles.useGameDirectory(other);
    FeatureDatabase database;
    const Outcome outcome = load(gameFiles, database, metalFilter(), true);
    EXPECT_EQ(outcome.out, "Examining archive " + other + "\\b.hpi\nLoading Features from features\\b.tdf\n");
    EXPECT_EQ(database.size(), 1u);
    EXPECT_NE(database.find("B"), nullptr);
}

// A game directory without archives is a valid, empty result and not an error.
TEST(Catalogue, NoArchivesGivesAnEmptyCatalogue) {
    Installation install;
    prospectra::GameFiles gameFiles = boundGameFiles();
    FeatureDatabase database;
    Outcome outcome = load(gameFiles, database, metalFilter(), true);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.examined, 0);
    EXPECT_EQ(database.size(), 0u);
}

// One way for a load to fail. An archive with an empty file list is written as a broken archive,
// and the sabotage may be left null.
struct FailureCase {
    const char *what;
    std::vector<std::pair<std::string, std::vector<ArchiveFile>>> archives; // by name in the game directory
    std::function<void(prospectra::GameFiles &)> sabotage;
    std::string error;  // with {G} for the game directory
    std::string err;    // standard error before the error is raised
    std::string lastOut; // the last debug line
};
// Google Test finds this by argument lookup in the namespace of the type and prints the
// description in its messages instead of the raw bytes of the structure.
void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.what; }

class CatalogueFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CatalogueFailure, StopsTheLoadWithItsMessage) {
    const FailureCase &c = GetParam();
    Installation install;
    const std::string g = install.gameDir();
    for (const auto &[name, files] : c.archives) {
        if (files.empty())
            Installation::writeFile(g + "/" + name, "HAPI, but broken");
        else
            Installation::writeArchive(g + "/" + name, files);
    }
    prospectra::GameFiles gameFiles = boundGameFiles();
    // Runs after binding, since it replaces entry points of the bound library, and before the load
    // that is to meet them.
    if (c.sabotage)
        c.sabotage(gameFiles);
    FeatureDatabase database;
    Outcome outcome = load(gameFiles, database, metalFilter(), true);
    auto withGame = [&](std::string text) {
        // Goes on searching behind the inserted path, so a path that itself contained {G} could
        // not keep the loop running.
        for (size_t at = text.find("{G}"); at != std::string::npos; at = text.find("{G}", at + g.size()))
            text.replace(at, 3, g);
        return text;
    };
    EXPECT_EQ(outcome.error, withGame(c.error));
    EXPECT_EQ(outcome.err, c.err);
    std::string out = outcome.out;
    // Without the final line end, the last one left is the one before the last line: "X\nY\n"
    // becomes "X\nY" and gives "Y". With a single line nothing is found, and adding 1 to npos
    // gives 0, the whole text. Every case must produce at least one debug line, as an empty string
    // has nothing to remove.
    out.pop_back();
    EXPECT_EQ(out.substr(out.rfind('\n') + 1), withGame(c.lastOut));
}

// In each case the last debug line shows where the load stopped: c.hpi is never examined after the
// broken b.hpi, and z.tdf is never loaded after readme.txt. The tests are named by index because
// their names may hold only letters, digits and underscores, which the descriptions do not keep
// to.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueFailure,
    testing::Values(
        FailureCase{"an archive that cannot be opened stops before later ones",
                    {{"a.hpi", {{"features\\a.tdf", definition("A", 1)}}},
                     {"b.hpi", {}},
                     {"c.hpi", {{"features\\c.tdf", definition("C", 1)}}}},
                    nullptr,
                    "{G}\\b.hpi: Unable to open HPI Archive",
                    "",
                    "Examining archive {G}\\b.hpi"},
        FailureCase{"a file that is not a definition file",
                    {{"a.hpi",
                      {{"features\\a.tdf", definition("A", 1)},
                       {"features\\readme.txt", "[A] { a=b }"},
                       {"features\\z.tdf", definition("Z", 1)}}}},
                    nullptr,
                    "features\\readme.txt: Parse failure",
                    "1: parse error at token '}'\n",
                    "Loading Features from features\\readme.txt"},
        FailureCase{"a file the library cannot give",
                    {{"a.hpi", {{"features\\corpses\\rocks.tdf", definition("A", 1)}}}},
                    [](prospectra::GameFiles &gameFiles) { gameFiles.entryPoints().HPIOpenFile = [](uint32_t, const char *) -> char * { return nullptr; }; },
                    "features\\corpses\\rocks.tdf: Unable to load file from HPI archive",
                    "",
                    "Loading Features from features\\corpses\\rocks.tdf"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return "case" + std::to_string(info.index); });

TEST(Catalogue, EndlessNestingIsRefused) {
    Installation install;
    Installation::writeArchive(install.gameDir() + "/a.hpi", {{"features\\a.tdf", definition("A", 1)}});
    prospectra::GameFiles gameFiles = boundGameFiles();
    // A library that lets every directory hold itself again.
    gameFiles.entryPoints().HPIDir = [](uint32_t, int32_t next, const char *, char *name, int32_t *type, int32_t *size) {
        name[0] = 'd';
        name[1] = '\0';
        *type = 1;
        *size = 0;
        return next == 0 ? 1 : 0;
    };
    FeatureDatabase database;
    std::string error = load(gameFiles, database, metalFilter(), false).error;
    const std::string suffix = ": Directory nesting too deep";
    // The subtraction below would wrap around for an error shorter than the suffix.
    ASSERT_GT(error.size(), suffix.size());
    EXPECT_EQ(error.substr(error.size() - suffix.size()), suffix);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    // The depth at which the walk gives up is left open.
    EXPECT_EQ(error.rfind("features\\d\\d\\", 0), 0u);
}

// The community's archives and definition files: two unit downloads with wreck definitions (names in mixed
// case), and real definition files packed as the last archive.
TEST(Catalogue, CommunityArchivesAndDefinitions) {
    const std::string real = PROSPECTRA_REALDATA_DIR;
    if (!std::filesystem::exists(real + "/archives/ArmSLab.ufo"))
        GTEST_SKIP() << "community data not present";
    Installation install;
    const std::string g = install.gameDir();
    // Linked where the system allows it (Windows asks for a privilege), copied where not.
    for (const char *archive : {"ArmSLab.ufo", "deployablebridgev6.ufo"}) {
        // With an error code the call reports a refused link instead of throwing, which lets the
        // copy take over.
        std::error_code error;
        std::filesystem::create_symlink(real + "/archives/" + archive, g + "/" + archive, error);
        if (error)
            std::filesystem::copy_file(real + "/archives/" + archive, g + "/" + archive);
    }
    // The directory iterator gives the files in no fixed order, so the test must not depend on
    // their order in this list. The expected output has the corpses directory first in rev31.gp3,
    // although it is added last.
    std::vector<ArchiveFile> definitions;
    for (const auto &entry : std::filesystem::directory_iterator(real + "/features"))
        definitions.push_back({"features\\" + entry.path().filename().string(),
                               Installation::readFile(entry.path().string())});
    // The later archive overrides the wreck's weight.
    definitions.push_back({"features\\corpses\\armslab_dead.tdf",
                           "[ARMSLAB_dead]\r\n\t{\r\n\tmetal=5000;\r\n\treclaimable=1;\r\n\t}\r\n"});
    Installation::writeArchive(g + "/rev31.gp3", definitions);

    prospectra::GameFiles gameFiles = boundGameFiles();
    FeatureDatabase database;
    FeatureFilter filter;
    filter.key = "reclaimable";
    filter.value = "1";
    filter.report = "metal";
    Outcome outcome = load(gameFiles, database, filter, true);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.err.find("parse error"), std::string::npos) << outcome.err;
    // Only this stretch of the output is compared, because the lines after it depend on which
    // definition files the data directory holds.
    EXPECT_NE(outcome.out.find("Examining archive " + g + "\\ArmSLab.ufo\n"
                               "Loading Features from features\\corpses\\ARMSLAB_dead.tdf\n"
                               "Examining archive " + g + "\\deployablebridgev6.ufo\n"
                               "Loading Features from features\\Corpses\\DeployableBridge_dead.tdf\n"
                               "Examining archive " + g + "\\rev31.gp3\n"
                               "Loading Features from features\\corpses\\armslab_dead.tdf\n"),
              std::string::npos)
        << outcome.out;
    // Counts the definitions of all three archives, so adding or removing a file in the features
    // directory changes it.
    EXPECT_EQ(outcome.examined, 121);
    ASSERT_NE(database.find("ARMSLAB_heap"), nullptr);
    EXPECT_EQ(database.find("ARMSLAB_heap")->weight, 3200);
    // The unit's own archive defines this wreck too; 5000 is the weight from rev31.gp3, which is
    // read last.
    EXPECT_EQ(database.find("ARMSLAB_dead")->weight, 5000);
    ASSERT_NE(database.find("Rock"), nullptr);
    EXPECT_EQ(database.find("Rock")->weight, 100);
}

namespace {

// Files "features\fNNN.tdf" of one archive, listed in number order.
std::vector<ArchiveFile> numberedFiles(int count, const std::function<std::string(int)> &content) {
    std::vector<ArchiveFile> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Three digits with leading zeros make the order by name equal to the order by number, as
        // f002 sorts before f010. This holds for up to 1000 files.
        std::snprintf(name, sizeof name, "features\\f%03d.tdf", i);
        files.push_back({name, content(i)});
    }
    return files;
}

// Archives are closed once their files are entered, also when an error ends the load.
std::size_t openDescriptors() {
#ifdef _WIN32
    // Counts every open handle of the process, not only files, so the figure means something only
    // when compared with another one taken in the same way.
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return handles;
#else
    // Reading the directory needs a descriptor itself, which is counted as well. It does so in
    // every call, so two counts can still be compared.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
#endif
}

// Every file defines one of a few shared names and one of its own, so the order of entering shows.
std::string sharedAndOwn(int i) { return definition("S" + std::to_string(i % 7), i) + definition("U" + std::to_string(i), i); }

} // namespace

// Many files over two archives: what is entered, and in which order, is the same with debug on and off, and
// every archive is closed again.
TEST(Catalogue, ManyFilesAreEnteredInListedOrder) {
    Installation install;
    const std::string g = install.gameDir();
    Installation::writeArchive(g + "/a.hpi", numberedFiles(300, sharedAndOwn));
    // The same seven shared names again with weights from 1000 up, so a weight below 1000 would
    // betray an entry of the first archive that was not overridden.
    Installation::writeArchive(g + "/b.hpi", numberedFiles(40, [](int i) { return definition("S" + std::to_string(i % 7), 1000 + i); }));

    prospectra::GameFiles gameFiles = boundGameFiles();
    // Taken after the library is bound, so that whatever the binding keeps open is part of the
    // base count.
    const std::size_t descriptors = openDescriptors();
    for (bool debug : {false, true}) {
        FeatureDatabase database;
        Outcome outcome = load(gameFiles, database, metalFilter(), debug);
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_EQ(outcome.error, "");
        // 300 files with two definitions each and 40 with one make 640.
        EXPECT_EQ(outcome.examined, 640);
        // The 300 names of their own and the 7 shared ones.
        EXPECT_EQ(database.size(), 307u);
        for (int k = 0; k < 7; ++k) {
            // Finds the highest file number up to 39 that leaves the remainder k. For k = 5, (39 -
            // 5) % 7 = 6 and 39 - 6 = 33, and 33 % 7 is 5, so the weight is 1033.
            const int last = 1000 + (39 - (39 - k) % 7); // the last of b.hpi's files with this name
            ASSERT_NE(database.find("S" + std::to_string(k)), nullptr);
            EXPECT_EQ(database.find("S" + std::to_string(k))->weight, last) << "S" << k << " debug " << debug;
        }
        EXPECT_EQ(database.find("U299")->weight, 299);
    }
}

namespace {

// The library's own function, kept while failOnFile120 stands in its place. It lives outside the
// test because a plain function pointer cannot carry captured state.
decltype(&::HPIOpenFile) libraryOpenFile = nullptr;

// Refuses the one file and passes every other request on. libraryOpenFile must be set before the
// first call.
char *failOnFile120(uint32_t archive, const char *path) {
    return std::string(path).find("f120") != std::string::npos ? nullptr : libraryOpenFile(archive, path);
}

} // namespace

// An error in the middle of many files ends the load there, with that file's message only: later files,
// even broken ones, leave no trace.
TEST(Catalogue, ErrorAmongManyFilesIsTheFirstInOrder) {
    Installation install;
    const std::string g = install.gameDir();
    // File 120 begins with a sound definition and breaks in its second one. Files 150 and 299 are
    // broken as well, so a load that ran on would report more than one error.
    Installation::writeArchive(g + "/a.hpi", numberedFiles(300, [](int i) {
        if (i == 120)
            return definition("P", 1) + "[Q] { a=b }";
        if (i == 150 || i == 299)
            return std::string("[X] {");
        return sharedAndOwn(i);
    }));
    Installation::writeFile(g + "/b.hpi", "HAPI, but broken"); // a later archive's error comes later
    prospectra::GameFiles gameFiles = boundGameFiles();
    const std::size_t descriptors = openDescriptors();
    {
        FeatureDatabase database;
        Outcome outcome = load(gameFiles, database, metalFilter(), false);
        // The archive must be closed although the load ended in the middle of it.
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_EQ(outcome.error, "features\\f120.tdf: Parse failure");
        EXPECT_EQ(outcome.err, "5: parse error at token '}'\n");
        // The 120 files before it give 240, and file 120 adds P and also Q, which counts although
        // its body fails.
        EXPECT_EQ(outcome.examined, 242);
        EXPECT_NE(database.find("U119"), nullptr);
        // What was entered before the error stays, even from the failing file itself.
        EXPECT_NE(database.find("P"), nullptr);
        EXPECT_EQ(database.find("U121"), nullptr);
        // 119 = 17 * 7 is the last number before 120 that belongs to S0.
        EXPECT_EQ(database.find("S0")->weight, 119);
    }
    libraryOpenFile = gameFiles.entryPoints().HPIOpenFile;
    gameFiles.entryPoints().HPIOpenFile = failOnFile120;
    FeatureDatabase database;
    Outcome outcome = load(gameFiles, database, metalFilter(), false);
    EXPECT_EQ(outcome.error, "features\\f120.tdf: Unable to load file from HPI archive");
    EXPECT_EQ(outcome.err, "");
    // This time file 120 is never given out, so neither P nor Q is counted and only the 240
    // definitions before it remain.
    EXPECT_EQ(outcome.examined, 240);
}

// A file whose lines run past the size of any reasonable buffer is read like any other: its definitions
// are entered and the load goes on to the next file, here to the parse error of file 150.
TEST(Catalogue, OverlongTokensAmongManyFilesAreRead) {
    Installation install;
    // 70 * 1024 = 71680 characters without a line end.
    const std::string comment(70 * 1024, 'c');
    // File 120 has L between two overlong comments, the second ending with the file and not with a
    // line end. In file 121 the overlong text is a value, and the metal behind it must still be
    // read.
    Installation::writeArchive(install.gameDir() + "/a.hpi", numberedFiles(300, [&](int i) {
        if (i == 120)
            return "//" + comment + "\n" + definition("L", 5) + "//" + comment;
        if (i == 121)
            return definition("M", 6) + "[N]\r\n{\r\n\tdescription=" + comment + ";\r\n\tmetal=7;\r\n}\r\n";
        if (i == 150)
            return std::string("[X] {");
        return sharedAndOwn(i);
    }));
    prospectra::GameFiles gameFiles = boundGameFiles();
    FeatureDatabase database;
    const Outcome outcome = load(gameFiles, database, metalFilter(), false);
    // An error from file 150 proves that files 120 and 121 were passed without one.
    EXPECT_EQ(outcome.error, "features\\f150.tdf: Parse failure");
    ASSERT_NE(database.find("L"), nullptr);
    ASSERT_NE(database.find("M"), nullptr);
    ASSERT_NE(database.find("N"), nullptr);
    EXPECT_EQ(database.find("N")->weight, 7);
    // From the last file before the broken one, so the load did not skip ahead to the error.
    EXPECT_NE(database.find("U149"), nullptr);
}

// The run's parts (search roots, catalogue, map search) work on the one answer the library gave when the
// run began: asked again, it might answer another folder, and it would search Wine and Steam again.
TEST(Catalogue, TheGameDirectoryIsAskedOncePerRun) {
    Installation install;
    prospectra::GameFiles gameFiles = boundGameFiles(COUNTING_LIBRARY);
    FeatureDatabase database;
    const Outcome outcome = load(gameFiles, database, metalFilter(), false);
    EXPECT_EQ(outcome.error, "");
    const prospectra::Result<prospectra::GameFiles::File> nowhere = gameFiles.open("maps", "Nowhere.tnt");
    // A file that does not exist is no failure: the result itself succeeds and the file in it is
    // empty. The two have to be checked separately.
    EXPECT_TRUE(nowhere && !*nowhere);
    // The folder does not exist either, yet the load above ended without an error and this answer
    // stays the same.
    EXPECT_EQ(gameFiles.gameDirectory(), "/nonexistent/game/folder");

    // The library bound above, not a second copy: loading it again finds the one in the process.
    const std::unique_ptr<prospectra::SharedLibrary> library = prospectra::SharedLibrary::load(COUNTING_LIBRARY);
    ASSERT_NE(library, nullptr);
    // The symbol comes without a type, so this signature must match the library's function
    // exactly; the compiler cannot check it.
    auto directoryQueries = reinterpret_cast<int32_t (*)()>(library->symbol("directoryQueries"));
    ASSERT_NE(directoryQueries, nullptr);
    // One query in total for the load, the open and the question for the directory.
    EXPECT_EQ(directoryQueries(), 1);
}
