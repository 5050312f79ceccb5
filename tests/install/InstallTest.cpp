// The installation that `cmake --install` lays out: every file where desktops, `man` and the programs look
// for it, and nothing absolute baked in, so that the installed console program, moved to another folder,
// still surveys a map and shows its help from any working directory.
#include "tests/common/ChildProcess.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ChildOptions;
using testing_support::ChildResult;
using testing_support::runChild;

namespace {

const std::string kBanner = "Prospectra v1.1.1 by the Prospectra developers\n"
                            "Surveys Total Annihilation maps for metal, energy and steam vents\n";

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> entriesOf(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// One installation for every test: installed into one prefix, then moved to another, with a generated
// game and its registry file beside it.
class Installed : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = new TempDir;
        s_install = runChild({CMAKE_COMMAND_PATH, "--install", PROSPECTRA_BUILD_DIR, "--prefix",
                              (s_root->path() / "first").string()});
        std::error_code ignored;
        fs::rename(s_root->path() / "first", prefix(), ignored);
        s_generate = runChild({std::string(PROSPECTRA_BIN_DIR) + "/tagen", "--out", game().string(), "--small"});
        s_home = new testing_support::OwnHome(s_root->path());
        fs::create_directories(s_home->registryFile().parent_path());
        std::ofstream(s_home->registryFile())
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation]\n"
            << "Dir=" << game().string() << "\n";
    }
    static void TearDownTestSuite()
    {
        delete s_home;
        s_home = nullptr;
        delete s_root;
        s_root = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(s_install.status, 0) << s_install.out << s_install.err;
        ASSERT_EQ(s_generate.status, 0) << s_generate.err;
        m_work = std::make_unique<TempDir>();
    }

    static fs::path prefix() { return s_root->path() / "moved"; }
    static fs::path game() { return s_root->path() / "game"; }

    // Runs an installed program in a fresh working directory of its own, with the game's registry file.
    ChildResult run(const std::string &program, const std::vector<std::string> &args) const
    {
        std::vector<std::string> argv{(prefix() / "bin" / program).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildOptions options;
        options.workingDirectory = m_work->path().string();
        return runChild(argv, options);
    }

    static TempDir *s_root;
    static testing_support::OwnHome *s_home; // inherited by the programs run
    static ChildResult s_install, s_generate;
    std::unique_ptr<TempDir> m_work;
};

TempDir *Installed::s_root = nullptr;
testing_support::OwnHome *Installed::s_home = nullptr;
ChildResult Installed::s_install;
ChildResult Installed::s_generate;

TEST_F(Installed, EveryFileInItsPlace)
{
    std::vector<std::string> expected = {
        "bin/prospectra",
        "bin/hpitool",
        "lib/prospectra/libhpiutil.so",
        "share/prospectra/Prospectra.txt",
        "share/man/man1/prospectra.1.gz",
        "share/man/man1/hpitool.1.gz",
        "share/doc/prospectra/copyright",
        "share/doc/prospectra/changelog.gz",
    };
#ifdef PROSPECTRA_BATCH_INSTALLED
    expected.insert(expected.end(), {"bin/prospectra-batch", "share/man/man1/prospectra-batch.1.gz"});
#endif
#ifdef PROSPECTRA_GUI_INSTALLED
    expected.insert(expected.end(), {
        "bin/visual-prospectra",
        "share/prospectra/help.html",
        "share/prospectra/about.jpg",
        "share/prospectra/Song.mid",
        "share/man/man1/visual-prospectra.1.gz",
        "share/applications/visual-prospectra.desktop",
        "share/icons/hicolor/scalable/apps/visual-prospectra.svg",
        "share/metainfo/io.github.prospectra.VisualProspectra.metainfo.xml",
    });
#endif
    for (const std::string &file : expected) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(prefix() / file));
        if (file.starts_with("bin/")) {
            EXPECT_NE(fs::status(prefix() / file).permissions() & fs::perms::others_exec, fs::perms::none);
        }
    }
    // The programs and the library only: nothing of the tests, benchmarks or generators.
    for (const std::string &entry : entriesOf(prefix() / "bin"))
        EXPECT_TRUE(entry == "prospectra" || entry == "prospectra-batch" || entry == "hpitool" ||
                    entry == "visual-prospectra")
            << entry;
    EXPECT_EQ(entriesOf(prefix() / "lib"), (std::vector<std::string>{"prospectra", "prospectra/libhpiutil.so"}));
    EXPECT_EQ(readFile(prefix() / "share/prospectra/Prospectra.txt"),
              readFile(fs::path(PROSPECTRA_SOURCE_DIR) / "console/HelpText.txt"));
}

TEST_F(Installed, ConsoleProgramSurveysFromAnUnrelatedFolder)
{
    const ChildResult result =
        run("prospectra", {"-m", "Lake Shore.tnt", "-o", "Lake Shore.tga", "-k", "reclaimable", "-v", "1", "-r",
                           "metal", "-c", "red"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string picture = readFile(m_work->path() / "Lake Shore.tga");
    ASSERT_GE(picture.size(), 18u + 64 * 64 * 3);
    EXPECT_EQ(picture[2], 2);  // uncompressed true colour
    EXPECT_EQ(picture[16], 24); // bits per pixel
    // The archive copies taken out for the run are gone: the picture is all the run leaves.
    EXPECT_EQ(entriesOf(m_work->path()), std::vector<std::string>{"Lake Shore.tga"});
}

TEST_F(Installed, HelpFromAnUnrelatedFolder)
{
    const ChildResult result = run("prospectra", {"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kBanner + readFile(fs::path(PROSPECTRA_SOURCE_DIR) / "console/HelpText.txt"));
    EXPECT_EQ(result.err, "");
}

TEST_F(Installed, ArchiveToolFindsItsLibrary)
{
    const ChildResult result = run("hpitool", {"list", (game() / "totala1.hpi").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("features"), std::string::npos) << result.out;
}

#ifdef PROSPECTRA_BATCH_INSTALLED
// The batch binds the archive library as the console program does: moved with its installation, it still
// finds it, and surveys the game it is given into pictures.
TEST_F(Installed, BatchFindsItsLibrary)
{
    const ChildResult result = run("prospectra-batch", {"--quiet", "--jobs", "1", "--game", game().string(), "out"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::vector<std::string> pictures;
    for (const std::string &entry : entriesOf(m_work->path() / "out"))
        if (entry.ends_with(".tga"))
            pictures.push_back(entry);
    EXPECT_FALSE(pictures.empty());
}
#endif

} // namespace
