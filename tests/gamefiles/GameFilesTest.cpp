// The console program's file search: binding the library, precedence of loose files and archives, errors,
// and files read from archives into memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/common/BoundGameFiles.h"
#include "tests/common/Installation.h"
#include "gamefiles/GameFiles.h"

using namespace prospectra;

namespace {

using prospectra::GameFiles;

// A file found belongs to the caller alone and goes back with it: it cannot be given back twice, nor one
// that was never handed out.
static_assert(!std::is_copy_constructible_v<GameFiles::File>);

// What a search gives, as one text: the file's content, "<none>", or the error's line.
std::string outcome(const prospectra::Result<GameFiles::File> &file) {
    if (!file)
        return file.error().text();
    if (!*file)
        return "<none>";
    return std::string(std::istreambuf_iterator<char>(**file), {});
}

std::string bindError(const std::string &library) {
    const prospectra::Result<GameFiles> files = GameFiles::bind(library);
    return files ? "<no error>" : files.error().text();
}

} // namespace

TEST(GameFilesBinding, RefusesMissingLibraryAndMissingEntryPoints) {
    EXPECT_EQ(bindError("libprospectra-absent.so"), "libprospectra-absent.so: Unable to load DLL");
    EXPECT_EQ(bindError(PARTIAL_LIBRARY), "HPI::HPI: DLL load failure");
}

TEST(GameFilesBinding, BindsAllEntryPointsAndTakesGameDirectoryAsSecondRoot) {
    Installation install;
    GameFiles files = boundGameFiles();
    EXPECT_EQ(files.searchRoots(), (std::vector<std::string>{".", install.gameDir()}));
    EXPECT_NE(files.entryPoints().HPIPackFile, nullptr);
    EXPECT_NE(files.entryPoints().HPIGetFiles, nullptr);
    EXPECT_NE(files.entryPoints().HPIGetEntries, nullptr);

    Installation noGameDir(false);
    GameFiles withoutGame = boundGameFiles();
    EXPECT_EQ(withoutGame.searchRoots(), (std::vector<std::string>{".", ""}));
}

// Each case lays out loose files (relative to the top folder: work/ is the current directory, game/ the game
// directory) and archives, then opens "maps" + name.
struct PrecedenceCase {
    const char *what;
    std::vector<std::pair<std::string, std::string>> looseFiles;
    std::vector<std::pair<std::string, std::vector<ArchiveFile>>> archives;
    std::string name;
    std::string expected;
};
void PrintTo(const PrecedenceCase &c, std::ostream *os) { *os << c.what; }

class GameFilesPrecedence : public testing::TestWithParam<PrecedenceCase> {};

// Archived files are read into memory: no file on disk at any time.
TEST_P(GameFilesPrecedence, FirstFoundWins) {
    const PrecedenceCase &c = GetParam();
    Installation install;
    for (const auto &[path, content] : c.looseFiles)
        Installation::writeFile(install.top() + "/" + path, content);
    for (const auto &[path, files] : c.archives)
        Installation::writeArchive(install.top() + "/" + path, files);
    for (const bool keep : {false, true}) {
        GameFiles files = boundGameFiles();
        if (keep)
            files.keepArchivesOpen();
        // Kept archives answer a second search from what the first listed and opened.
        for (int search = 0; search < (keep ? 2 : 1); ++search) {
            const prospectra::Result<GameFiles::File> file = files.open("maps", c.name);
            EXPECT_TRUE(install.tempFilesLeft().empty());
            EXPECT_EQ(outcome(file), c.expected) << "kept archives: " << keep << ", search " << search;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameFilesPrecedence,
    testing::Values(
        PrecedenceCase{"loose before archived",
                       {{"work/maps/Lake.tnt", "loose"}},
                       {{"work/a.hpi", {{"maps\\lake.tnt", "archived"}}}},
                       "lake.tnt",
                       "loose"},
        PrecedenceCase{"name in the root before the name under the directory",
                       {{"work/lake.tnt", "bare"}, {"work/maps/lake.tnt", "under maps"}},
                       {},
                       "lake.tnt",
                       "bare"},
        PrecedenceCase{"loose names matched without regard to case, component by component",
                       {{"game/MAPS/Lake.TNT", "game loose"}},
                       {},
                       "lake.tnt",
                       "game loose"},
        PrecedenceCase{"*.gp3 before *.gpf, *.ccx, *.ufo and *.hpi in one root",
                       {},
                       {{"game/a.hpi", {{"maps\\lake.tnt", "hpi"}}},
                        {"game/b.ufo", {{"maps\\lake.tnt", "ufo"}}},
                        {"game/c.ccx", {{"maps\\lake.tnt", "ccx"}}},
                        {"game/z.gp3", {{"MAPS\\LAKE.TNT", "gp3"}}}},
                       "lake.tnt",
                       "gp3"},
        PrecedenceCase{"*.ccx before *.ufo before *.hpi",
                       {},
                       {{"game/a.hpi", {{"maps\\lake.tnt", "hpi"}}},
                        {"game/b.ufo", {{"maps\\lake.tnt", "ufo"}}},
                        {"game/c.CCX", {{"maps\\lake.tnt", "ccx"}}}},
                       "lake.tnt",
                       "ccx"},
        PrecedenceCase{"within a pattern, sorted names; an archive without the file is passed over",
                       {},
                       {{"game/a.hpi", {{"maps\\other.tnt", "other"}}},
                        {"game/b.hpi", {{"maps\\lake.tnt", "b"}}},
                        {"game/c.hpi", {{"maps\\lake.tnt", "c"}}}},
                       "lake.tnt",
                       "b"},
        PrecedenceCase{"the current directory's archives before the game directory's loose files",
                       {{"game/maps/lake.tnt", "game loose"}},
                       {{"work/x.hpi", {{"maps\\lake.tnt", "work archive"}}}},
                       "lake.tnt",
                       "work archive"},
        PrecedenceCase{"found nowhere",
                       {{"game/maps/lake.tnt", "x"}},
                       {{"game/a.hpi", {{"maps\\sea.tnt", "y"}}}},
                       "river.tnt",
                       "<none>"}),
    [](const testing::TestParamInfo<PrecedenceCase> &info) { return "case" + std::to_string(info.index); });

TEST(GameFilesErrors, BrokenArchiveStopsTheSearch) {
    Installation install;
    Installation::writeFile(install.workDir() + "/broken.gp3", "HAPI but not an archive");
    Installation::writeFile(install.gameDir() + "/maps/lake.tnt", "loose in a later root");
    GameFiles files = boundGameFiles();
    EXPECT_EQ(outcome(files.open("maps", "lake.tnt")), ".\\broken.gp3: Unable to open HPI archive");
    EXPECT_EQ(outcome(files.openHPIPath(install.workDir(), "maps\\lake.tnt")),
              install.workDir() + "\\broken.gp3: Unable to open HPI archive");
    files.passOverUnreadableArchives();
    EXPECT_EQ(outcome(files.open("maps", "lake.tnt")), "loose in a later root");
    EXPECT_TRUE(install.tempFilesLeft().empty());
}

// A map is read by seeking: the stream on the library's block answers positions, sizes and short reads as a
// file stream does, for every size around the halving steps that find the block's length.
TEST(GameFilesMemory, SeeksAndReadsLikeAFile) {
    Installation install;
    for (const size_t size : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4095), size_t(65537)}) {
        std::string content(size, '\0');
        for (size_t k = 0; k < size; ++k)
            content[k] = char(k * 7 + 3);
        Installation::writeArchive(install.workDir() + "/a.hpi", {{"maps\\m.tnt", content}});
        GameFiles files = boundGameFiles();
        prospectra::Result<GameFiles::File> file = files.open("maps", "m.tnt");
        ASSERT_TRUE(file && *file) << size;
        std::istream *s = file->get();
        s->seekg(0, std::ios::end);
        EXPECT_EQ(int64_t(s->tellg()), int64_t(size));
        s->seekg(std::streamoff(size / 2));
        std::string rest(size + 1, '\0');
        s->read(rest.data(), std::streamsize(size + 1));
        EXPECT_EQ(size_t(s->gcount()), size - size / 2);
        EXPECT_TRUE(s->eof() && s->fail() && !s->bad()) << size;
        EXPECT_EQ(rest.substr(0, size - size / 2), content.substr(size / 2));
        s->clear();
        s->seekg(std::streamoff(size + 1));
        EXPECT_TRUE(s->fail()) << "a position past the end is refused";
        EXPECT_TRUE(install.tempFilesLeft().empty());
    }
}

// A file read from an archive may outlive the search that found it: the library stays loaded until the
// file gives its block back.
TEST(GameFilesMemory, AFileOutlivesTheSearch) {
    Installation install;
    Installation::writeArchive(install.workDir() + "/a.hpi", {{"maps\\one.tnt", "one"}});
    GameFiles::File kept;
    {
        GameFiles files = boundGameFiles();
        prospectra::Result<GameFiles::File> file = files.open("maps", "one.tnt");
        ASSERT_TRUE(file && *file);
        kept = std::move(*file);
        GameFiles moved = std::move(files);
    }
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*kept), {}), "one");
}

TEST(GameFilesErrors, WildcardsPickTheFirstFileAndDirectoriesAreNotFiles) {
    Installation install;
    Installation::writeFile(install.workDir() + "/maps/b.tnt", "b");
    Installation::writeFile(install.workDir() + "/maps/c.tnt", "c");
    Installation::writeFile(install.workDir() + "/maps/a.tnt/inner", "a directory");
    GameFiles files = boundGameFiles();
    EXPECT_EQ(outcome(files.openDOSPath("MAPS\\*.TNT")), "b");
    EXPECT_EQ(outcome(files.openDOSPath("maps/?.tnt")), "b");
    EXPECT_EQ(outcome(files.openDOSPath("maps\\a.tnt")), "<none>");
    EXPECT_EQ(outcome(files.openDOSPath("nowhere\\b.tnt")), "<none>");
}

// One installation searched name after name: an object that keeps its archives open gives each search what a
// fresh object gives, errors included, with and without passing over an archive that cannot be opened.
TEST(GameFilesKeptArchives, GiveWhatAFreshSearchGives) {
    Installation install;
    Installation::writeFile(install.workDir() + "/maps/lake.tnt", "loose");
    Installation::writeArchive(install.gameDir() + "/a.hpi", {{"maps\\lake.tnt", "a lake"}, {"maps\\sea.tnt", "a sea"}});
    Installation::writeArchive(install.gameDir() + "/b.hpi", {{"maps\\sea.tnt", "b sea"}, {"maps\\river.tnt", "b river"}});
    Installation::writeFile(install.gameDir() + "/m.hpi", "HAPI but not an archive");
    Installation::writeArchive(install.gameDir() + "/z.hpi", {{"maps\\delta.tnt", "z delta"}});
    const std::string unreadable = install.gameDir() + "\\m.hpi: Unable to open HPI archive";
    struct Case {
        std::string name, expected, passedOver, listedIn;
    };
    const std::vector<Case> cases{
        {"lake.tnt", "loose", "loose", install.gameDir() + "\\a.hpi"},
        {"sea.tnt", "a sea", "a sea", install.gameDir() + "\\a.hpi"},
        {"river.tnt", "b river", "b river", install.gameDir() + "\\b.hpi"},
        {"delta.tnt", unreadable, "z delta", install.gameDir() + "\\z.hpi"},
        {"nowhere.tnt", unreadable, "<none>", ""},
        {"SEA.TNT", "a sea", "a sea", install.gameDir() + "\\a.hpi"},
    };
    for (const bool passOver : {false, true}) {
        GameFiles kept = boundGameFiles();
        kept.keepArchivesOpen();
        if (passOver)
            kept.passOverUnreadableArchives();
        for (int round = 0; round < 2; ++round)
            for (const Case &c : cases) {
                GameFiles fresh = boundGameFiles();
                if (passOver)
                    fresh.passOverUnreadableArchives();
                const std::string expected = passOver ? c.passedOver : c.expected;
                const std::string where = c.name + (passOver ? " passing over" : "") + ", round " + std::to_string(round);
                EXPECT_EQ(outcome(fresh.open("maps", c.name)), expected) << where;
                EXPECT_EQ(outcome(kept.open("maps", c.name)), expected) << where;
                EXPECT_EQ(fresh.archiveListing("maps", c.name), c.listedIn) << where;
                EXPECT_EQ(kept.archiveListing("maps", c.name), c.listedIn) << where;
            }
    }
}

// Files read from kept archives are blocks of their own: each stays readable while others are opened from
// the same archive, and after the object that keeps the archives is gone.
TEST(GameFilesKeptArchives, FilesOutliveLaterSearchesAndTheObject) {
    Installation install;
    Installation::writeArchive(install.workDir() + "/a.hpi", {{"maps\\one.tnt", "one"}, {"maps\\two.tnt", "two"}});
    GameFiles::File one, two, again;
    {
        GameFiles files = boundGameFiles();
        files.keepArchivesOpen();
        for (auto [name, target] : {std::pair{"one.tnt", &one}, {"two.tnt", &two}, {"one.tnt", &again}}) {
            prospectra::Result<GameFiles::File> file = files.open("maps", name);
            ASSERT_TRUE(file && *file) << name;
            *target = std::move(*file);
        }
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*one), {}), "one");
        GameFiles moved = std::move(files);
        prospectra::Result<GameFiles::File> afterMove = moved.open("maps", "two.tnt");
        ASSERT_TRUE(afterMove && *afterMove);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(**afterMove), {}), "two");
    }
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*two), {}), "two");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*again), {}), "one");
}

// Past the number of archives an object holds open, the later archives are opened for each search again and
// still found in order.
TEST(GameFilesKeptArchives, ArchivesPastTheBoundAreStillSearched) {
    Installation install;
    const int archives = 70;
    for (int k = 0; k < archives; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "/a%03d.hpi", k);
        Installation::writeArchive(install.gameDir() + name,
                                   {{"maps\\" + std::to_string(k) + ".tnt", std::to_string(k)}, {"maps\\all.tnt", name}});
    }
    GameFiles files = boundGameFiles();
    files.keepArchivesOpen();
    for (int round = 0; round < 2; ++round)
        for (const int k : {archives - 1, 0, 65, 64, 63}) {
            EXPECT_EQ(outcome(files.open("maps", std::to_string(k) + ".tnt")), std::to_string(k)) << round;
            EXPECT_EQ(outcome(files.open("maps", "all.tnt")), "/a000.hpi") << round;
        }
}
