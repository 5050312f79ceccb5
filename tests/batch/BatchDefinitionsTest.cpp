// prospectra-batch and the game's feature definitions: a folder without any is surveyed with one warning
// that says where they were looked for, and a definition file of very long lines is read like any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/BatchTesting.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;
using batch_testing::run;
using testing_support::ChildResult;

namespace {

// Stops just before the game folder's path, so that it can be counted by itself and then completed
// with the path of each case.
const std::string kWarning = "prospectra-batch: warning: no feature definitions found in the folder features of "
                             "the archives *.ufo, *.hpi, *.ccx, *.gpf and rev31.gp3 of ";

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t occurrences(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(BatchDefinitions, NoneFoundIsSaidOnceAndLongLinesAreRead) {
    // 71,680 characters. In the last case the comment line has 71,682 with its slashes, and the
    // description line is longer still.
    const std::string longLine(70 * 1024, 'c');
    struct Case {
        const char *what;
        std::vector<ArchiveFile> definitions; // of totala1.hpi; none: no such archive
        size_t warnings;
    };
    // The second case has an archive the program searches, but its one file lies outside the
    // folder features, so the warning is still due.
    const Case cases[] = {
        {"no archive at all", {}, 1},
        {"an archive without features", {{"anims\\x.gaf", "not a definition"}}, 1},
        {"definitions", {{"features\\all.tdf", batch_testing::kDefinitions}}, 0},
        {"a 70 KiB comment and value",
         {{"features\\all.tdf", "//" + longLine + "\n[Long]\r\n{\r\n\tdescription=" + longLine +
                                    ";\r\n}\r\n" + batch_testing::kDefinitions}},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the archive and the recorded state of one case out of
        // the next.
        TempDir top;
        const fs::path game = top.path() / "game";
        fs::create_directories(game / "maps");
        // The map lies loose in the game folder, so there is one to survey even in the case
        // without an archive.
        Installation::writeFile((game / "maps" / "Loose.tnt").string(), batch_testing::smallMap());
        if (!c.definitions.empty())
            Installation::writeArchive((game / "totala1.hpi").string(), c.definitions);
        const ChildResult result = run("prospectra-batch", {"--game", game.string(), "out"}, top.path() / "work");
        // Missing definitions are only warned about: the run still succeeds and surveys its map.
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("1 of 1 maps surveyed\n"), std::string::npos) << result.out;
        // An exact count, so a warning printed twice fails as surely as one left out.
        EXPECT_EQ(occurrences(result.err, kWarning), c.warnings) << result.err;
        if (c.warnings > 0) {
            // The line end right after the path shows that the warning names this folder and
            // nothing more.
            EXPECT_NE(result.err.find(kWarning + game.string() + "\n"), std::string::npos) << result.err;
        }
    }
}
