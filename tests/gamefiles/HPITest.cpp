// The console program's file search: binding the library, precedence of loose files and archives, errors,
// and the temporary extraction files.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "Installation.h"
#include "gamefiles/HPI.h"
#include "base/TempExtraction.h"
#include "base/xGeneral.h"

namespace {

std::string readAll(std::istream *stream) {
    if (!stream)
        return "<none>";
    return std::string(std::istreambuf_iterator<char>(*stream), {});
}

// Turns the message of an xGeneral into a value to compare. An action that ends normally gives
// "<no error>", so a missing throw shows up as a text mismatch; exceptions of other types pass
// through to the test framework.
std::string errorOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const xGeneral &error) {
        return error.what();
    }
    return "<no error>";
}

// Kept out of line so that the throw is not seen inside a noexcept function.
[[noreturn]] void raiseUncaught() { throw xGeneral("somewhere", "uncaught"); }

} // namespace

// Binding can fail at two stages with different messages: a library that cannot be loaded is named
// in the error, while one that loads but lacks entry points gives a fixed text without its name.
TEST(HPIBinding, RefusesMissingLibraryAndMissingEntryPoints) {
    EXPECT_EQ(errorOf([] { HPI hpi("libprospectra-absent.so"); }),
              "libprospectra-absent.so: Unable to load DLL");
    EXPECT_EQ(errorOf([] { HPI hpi(PARTIAL_LIBRARY); }), "HPI::HPI: DLL load failure");
}

TEST(HPIBinding, BindsAllEntryPointsAndTakesGameDirectoryAsSecondRoot) {
    Installation install;
    HPI hpi;
    // The order matters as well as the contents, because the roots are searched in this order and
    // the current directory must win over the game directory.
    EXPECT_EQ(hpi.searchRoots(), (std::vector<std::string>{".", install.gameDir()}));
    EXPECT_NE(hpi.HPIPackFile, nullptr);
    EXPECT_NE(hpi.HPIGetFiles, nullptr);

    // Without a game directory the second root stays in the list as an empty string; the list does
    // not shrink to one entry.
    Installation noGameDir(false);
    HPI withoutGame;
    EXPECT_EQ(withoutGame.searchRoots(), (std::vector<std::string>{".", ""}));
}

// Each case lays out loose files (relative to the top folder: work/ is the current directory, game/ the game
// directory) and archives, then opens "maps" + name.
struct PrecedenceCase {
    // Shown in failure messages through PrintTo. It cannot serve as the test's name, since
    // GoogleTest allows no spaces or punctuation there; the suite numbers its cases instead.
    const char *what;
    std::vector<std::pair<std::string, std::string>> looseFiles;
    std::vector<std::pair<std::string, std::vector<ArchiveFile>>> archives;
    std::string name;
    std::string expected;
};
void PrintTo(const PrecedenceCase &c, std::ostream *os) { *os << c.what; }

class HPIPrecedence : public testing::TestWithParam<PrecedenceCase> {};

// Lays out the case, opens the file through a temporary extraction where the winner is archived,
// and identifies the winner by its content.
TEST_P(HPIPrecedence, FirstFoundWins) {
    const PrecedenceCase &c = GetParam();
    Installation install;
    for (const auto &[path, content] : c.looseFiles)
        Installation::writeFile(install.top() + "/" + path, content);
    for (const auto &[path, files] : c.archives)
        Installation::writeArchive(install.top() + "/" + path, files);
    HPI hpi;
    std::istream *stream = hpi.open("maps", c.name);
    EXPECT_EQ(readAll(stream), c.expected);
    if (stream)
        hpi.close(stream);
    // Checked after close, because an extracted file stays on disk for as long as its stream is
    // open. For a loose winner there was nothing to extract.
    EXPECT_TRUE(install.tempFilesLeft().empty());
}

// The same search with archived files read into memory: same winner, and no file on disk at any time.
TEST_P(HPIPrecedence, FirstFoundWinsReadIntoMemory) {
    const PrecedenceCase &c = GetParam();
    Installation install;
    for (const auto &[path, content] : c.looseFiles)
        Installation::writeFile(install.top() + "/" + path, content);
    for (const auto &[path, files] : c.archives)
        Installation::writeArchive(install.top() + "/" + path, files);
    HPI hpi;
    std::istream *stream = hpi.open("maps", c.name, HPI::Extraction::toMemory);
    // Checked while the stream is still open, the moment at which the other mode would have its
    // extraction file on disk.
    EXPECT_TRUE(install.tempFilesLeft().empty());
    EXPECT_EQ(readAll(stream), c.expected);
    if (stream)
        hpi.close(stream);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HPIPrecedence,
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

// An archive that cannot be opened ends the search with an error, even though a later root holds
// the wanted file. This differs from a sound archive without the file, which is passed over.
TEST(HPIErrors, BrokenArchiveStopsTheSearch) {
    Installation install;
    Installation::writeFile(install.workDir() + "/broken.gp3", "HAPI but not an archive");
    Installation::writeFile(install.gameDir() + "/maps/lake.tnt", "loose in a later root");
    HPI hpi;
    // The message joins the root as it was given, a backslash and the archive's name: the root "."
    // gives ".\broken.gp3", while the call below passes the full work folder and gets that back.
    EXPECT_EQ(errorOf([&] { hpi.open("maps", "lake.tnt"); }), ".\\broken.gp3: Unable to open HPI archive");
    EXPECT_EQ(errorOf([&] { hpi.openHPIPath(install.workDir(), "maps\\lake.tnt"); }),
              install.workDir() + "\\broken.gp3: Unable to open HPI archive");
    EXPECT_TRUE(install.tempFilesLeft().empty());
}

TEST(HPIErrors, BrokenArchiveStopsTheSearchReadIntoMemory) {
    Installation install;
    Installation::writeFile(install.workDir() + "/broken.gp3", "HAPI but not an archive");
    Installation::writeFile(install.gameDir() + "/maps/lake.tnt", "loose in a later root");
    HPI hpi;
    EXPECT_EQ(errorOf([&] { hpi.open("maps", "lake.tnt", HPI::Extraction::toMemory); }),
              ".\\broken.gp3: Unable to open HPI archive");
}

// A map is read by seeking: the stream on the library's block answers positions, sizes and short reads as a
// file stream does, for every size around the halving steps that find the block's length.
TEST(HPIMemory, SeeksAndReadsLikeAFile) {
    Installation install;
    for (const size_t size : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4095), size_t(65537)}) {
        std::string content(size, '\0');
        // The bytes run 3, 10, 17 and so on, and repeat after 256, so a read from a slightly wrong
        // offset gives different text. Larger contents also hold zero bytes, the first at k = 219
        // (219 * 7 + 3 = 1536 = 6 * 256), so a length taken from the first zero would be wrong.
        for (size_t k = 0; k < size; ++k)
            content[k] = char(k * 7 + 3);
        Installation::writeArchive(install.workDir() + "/a.hpi", {{"maps\\m.tnt", content}});
        HPI hpi;
        std::istream *s = hpi.open("maps", "m.tnt", HPI::Extraction::toMemory);
        // An empty file must still give a stream: null means not found, not size 0. The assertion
        // also guards the dereferences below.
        ASSERT_NE(s, nullptr) << size;
        s->seekg(0, std::ios::end);
        EXPECT_EQ(int64_t(s->tellg()), int64_t(size));
        s->seekg(std::streamoff(size / 2));
        std::string rest(size + 1, '\0');
        // Asks for more than is left to force a short read. With size 3 the position is 1, four
        // bytes are requested and two arrive.
        s->read(rest.data(), std::streamsize(size + 1));
        EXPECT_EQ(size_t(s->gcount()), size - size / 2);
        EXPECT_TRUE(s->eof() && s->fail() && !s->bad()) << size;
        EXPECT_EQ(rest.substr(0, size - size / 2), content.substr(size / 2));
        // The short read left the fail flag set. Without clearing it, the next seek would do
        // nothing and the check after it would pass on the old flag.
        s->clear();
        s->seekg(std::streamoff(size + 1));
        EXPECT_TRUE(s->fail()) << "a position past the end is refused";
        hpi.close(s);
        EXPECT_TRUE(install.tempFilesLeft().empty());
    }
}

TEST(HPIErrors, WildcardsPickTheFirstFileAndDirectoriesAreNotFiles) {
    Installation install;
    Installation::writeFile(install.workDir() + "/maps/b.tnt", "b");
    Installation::writeFile(install.workDir() + "/maps/c.tnt", "c");
    // Writing the inner file makes a.tnt a directory. It sorts before b.tnt, so a search that took
    // directories for files would pick it for both wildcards.
    Installation::writeFile(install.workDir() + "/maps/a.tnt/inner", "a directory");
    HPI hpi;
    EXPECT_EQ(readAll(hpi.openDOSPath("MAPS\\*.TNT")), "b");
    EXPECT_EQ(readAll(hpi.openDOSPath("maps/?.tnt")), "b");
    EXPECT_EQ(hpi.openDOSPath("maps\\a.tnt"), nullptr);
    EXPECT_EQ(hpi.openDOSPath("nowhere\\b.tnt"), nullptr);
}

TEST(HPITempFiles, LiveUntilClosedOneNumberPerArchiveOpened) {
    Installation install;
    Installation::writeArchive(install.workDir() + "/a.hpi", {{"maps\\one.tnt", "one"}});
    Installation::writeArchive(install.workDir() + "/b.hpi", {{"maps\\two.tnt", "two"}});
    HPI hpi;
    std::istream *one = hpi.openHPIPath(".", "maps\\one.tnt");
    std::vector<std::string> left = install.tempFilesLeft();
    ASSERT_EQ(left.size(), 1u);
    std::string first = left[0];
    EXPECT_EQ(readAll(one), "one");

    // b.hpi is the second archive opened by this search: two numbers are taken.
    std::istream *two = hpi.openHPIPath(".", "maps\\two.tnt");
    EXPECT_EQ(readAll(two), "two");
    left = install.tempFilesLeft();
    ASSERT_EQ(left.size(), 2u);
    const size_t prefix = base::kTempExtractionPrefix.size();
    // The file name is the prefix followed by a number, so what remains after the prefix can be
    // parsed and compared.
    unsigned long firstNumber = std::stoul(first.substr(prefix));
    std::string second = left[0] == first ? left[1] : left[0];
    // The second call opens a.hpi again, finds no two.tnt there and goes on to b.hpi. If the first
    // file had number 7, a.hpi now takes 8 and the file from b.hpi gets 9.
    EXPECT_EQ(std::stoul(second.substr(prefix)), firstNumber + 2);

    hpi.close(one);
    EXPECT_EQ(install.tempFilesLeft(), std::vector<std::string>{second});
    testing::internal::CaptureStderr();
    // Closing a stream that is no longer registered is reported on standard error and does not
    // throw.
    hpi.close(one);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Request to close an unknown stream!\n");
    // two is left open: destruction closes it and deletes its file.
}

TEST(HPITempFiles, GoneAfterDestructionExitTerminationAndStopSignal) {
    Installation install;
    Installation::writeArchive(install.workDir() + "/a.hpi", {{"maps\\one.tnt", "one"}});
    {
        HPI hpi;
        ASSERT_NE(hpi.open("maps", "one.tnt"), nullptr);
        EXPECT_EQ(install.tempFilesLeft().size(), 1u);
    }
    EXPECT_TRUE(install.tempFilesLeft().empty());

    // The fast style forks without starting the program anew, so the child works in the folder
    // laid out above and the parent can look there for leftovers afterwards.
    testing::FLAGS_gtest_death_test_style = "fast";
    auto openThenExit = [] {
        // The object is never deleted, so its destructor cannot remove the file; that has to
        // happen during exit.
        static HPI *leaked = new HPI; // as the process-wide object of a run that ends by exit
        leaked->open("maps", "one.tnt");
        std::exit(1);
    };
    EXPECT_EXIT(openThenExit(), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(install.tempFilesLeft().empty());

    // An exception leaving a noexcept function calls std::terminate, and whether the stack is
    // unwound first is up to the implementation. The file must therefore go even if the destructor
    // of hpi never runs.
    auto openThenThrow = []() noexcept {
        HPI hpi;
        hpi.open("maps", "one.tnt");
        raiseUncaught();
    };
    EXPECT_DEATH(openThenThrow(), "");
    EXPECT_TRUE(install.tempFilesLeft().empty());

    auto openThenStop = [] {
        HPI hpi;
        hpi.open("maps", "one.tnt");
        raise(SIGTERM);
    };
    // The child must still die of SIGTERM itself: cleaning up may not swallow the signal or turn
    // it into an ordinary exit.
    EXPECT_EXIT(openThenStop(), testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(install.tempFilesLeft().empty());
}
