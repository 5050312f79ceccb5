// The console program on a machine whose only installation of the game is in a Wine prefix or a Steam
// library: no registry file at all, and the map is still surveyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/RegistryFile.h"
#include "tests/common/Installation.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/FakeGameHome.h"
#include "tests/common/MapBuilder.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"

using namespace prospectra;

namespace fs = std::filesystem;

namespace {

// One vent on a small map, and its definition.
void writeGame(const fs::path &folder) {
    TNTContents plan;
    plan.width = 32;
    plan.height = 32;
    plan.featureNames = {"Vent"};
    plan.place(10, 20, 0);
    plan.tileGraphics = {uniformTile(120)};
    fs::create_directories(folder);
    Installation::writeArchive((folder / "TotalA1.HPI").string(),
                               {{"features\\all worlds\\vents.tdf", "[Vent]\r\n{\r\n\tcategory=steamvents;\r\n}\r\n"},
                                {"maps\\Vent Field.tnt", testing_support::buildMap(plan)}});
}

struct Layout {
    const char *name;
    // Puts the game somewhere under home (or outside); returns extra environment entries.
    std::function<std::vector<std::string>(const fs::path &home, const fs::path &outside)> install;
};

TEST(GameSearchRun, SurveysAMapWithoutARegistryFile) {
    const std::vector<Layout> layouts = {
        {"WinePrefixInHome",
         [](const fs::path &home, const fs::path &) {
             fs::path prefix = testing_support::makeWinePrefix(
                 home / ".wine", testing_support::wineSystemReg(testing_support::kWineDirLine));
             writeGame(prefix / "drive_c" / "CAVEDOG" / "totala");
             return std::vector<std::string>{};
         }},
        {"WinePrefixFromTheEnvironment",
         [](const fs::path &, const fs::path &outside) {
             fs::path prefix = testing_support::makeWinePrefix(
                 outside / "prefix", testing_support::wineSystemReg(testing_support::kWineDirLine));
             writeGame(prefix / "drive_c" / "Cavedog" / "TotalA");
             return std::vector<std::string>{"WINEPREFIX=" + prefix.string()};
         }},
        {"SecondSteamLibrary",
         [](const fs::path &home, const fs::path &outside) {
             fs::path steam = home / ".local" / "share" / "Steam";
             testing_support::writeText(steam / "steamapps" / "libraryfolders.vdf",
                                        testing_support::steamLibraryList({steam, outside / "library"}));
             writeGame(outside / "library" / "steamapps" / "common" / "Total Annihilation");
             return std::vector<std::string>{};
         }},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        TempDir dir;
        // The children inherit this environment.
        testing_support::OwnHome own(dir.path());
        const fs::path home = own.home(), work = dir.path() / "work";
        fs::create_directories(work);
        testing_support::ChildOptions options;
        options.workingDirectory = work.string();
        options.environment = layout.install(home, dir.path() / "outside");

        const testing_support::ChildResult result = testing_support::runChild(
            {std::string(PROSPECTRA_BIN_DIR) + "/prospectra", "-m", "Vent Field.tnt", "-o", "out.tga", "-k",
             "category", "-v", "steamvents", "-c", "blue"},
            options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("\tFeatures with category=steamvents: 1\nLoading map ..."), std::string::npos)
            << result.out << result.err;
        EXPECT_TRUE(fs::exists(work / "out.tga"));
        EXPECT_FALSE(fs::exists(own.registryFile())) << "the answer was recorded";
    }
}

// A map that cannot be opened for want of a game directory: one more line on standard error, after the usual
// one, that says why and how to set it; the rest of the run is as before.
TEST(GameSearchRun, MapNotOpenedWithoutAGameDirectorySaysWhy) {
    const std::string kHowToSet =
        "; set it with \"Change TA install Path\" in Visual Prospectra's Options menu, or as Dir=FOLDER under "
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation] in ";
    struct Case {
        const char *name;
        // Lays out the home folder; returns the second line of standard error, "" for none.
        std::function<std::string(const testing_support::OwnHome &, const fs::path &outside)> layOut;
    };
    const std::vector<Case> cases = {
        {"NothingRecordedNothingFound",
         [](const testing_support::OwnHome &own, const fs::path &) {
             const std::string home = own.home().string();
             return "No game directory: none recorded in " + own.registryFile().string() +
                    ", and no game found in the Wine prefix " + home + "/.wine, the Steam library " + home +
                    "/.steam/steam or the Steam library " + home + "/.local/share/Steam";
         }},
        {"RecordedFolderGone",
         [](const testing_support::OwnHome &own, const fs::path &outside) {
             testing_support::writeText(own.registryFile(), prospectra::gameDirectoryRecord((outside / "TA").string()));
             return "No game directory: " + (outside / "TA").string() + ", recorded in " +
                    own.registryFile().string() + ", does not exist";
         }},
        {"WineRecordsAFolderThatIsGone",
         [](const testing_support::OwnHome &own, const fs::path &) {
             testing_support::makeWinePrefix(own.home() / ".wine",
                                             testing_support::wineSystemReg(testing_support::kWineDirLine));
             const std::string home = own.home().string();
             return "No game directory: none recorded in " + own.registryFile().string() +
                    ", and no game found in the Wine prefix " + home + "/.wine, the Steam library " + home +
                    "/.steam/steam or the Steam library " + home + "/.local/share/Steam; the Wine prefix " + home +
                    "/.wine records C:\\Cavedog\\TotalA, but " + home +
                    "/.wine/dosdevices/c:/Cavedog/TotalA does not exist";
         }},
        // A game directory that can be read: the map is simply not there, and that is all that is said.
        {"GameDirectoryWithoutTheMap",
         [](const testing_support::OwnHome &own, const fs::path &outside) {
             writeGame(outside / "TA");
             testing_support::writeText(own.registryFile(), prospectra::gameDirectoryRecord((outside / "TA").string()));
             return std::string();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        testing_support::OwnHome own(dir.path());
        const fs::path work = dir.path() / "work";
        fs::create_directories(work);
        std::string hint = c.layOut(own, dir.path() / "outside");
        testing_support::ChildOptions options;
        options.workingDirectory = work.string();
        const testing_support::ChildResult result = testing_support::runChild(
            {std::string(PROSPECTRA_BIN_DIR) + "/prospectra", "-m", "Lost Lake.tnt", "-o", "out.tga", "-k",
             "category", "-v", "steamvents"},
            options);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "Unable to open map file: Lost Lake.tnt\n" +
                                  (hint.empty() ? "" : hint + kHowToSet + own.registryFile().string() + "\n"));
        const size_t examined = c.name == std::string("GameDirectoryWithoutTheMap") ? 1 : 0;
        EXPECT_TRUE(result.out.ends_with("Loading features ...\n\tTotal features examined: " + std::to_string(examined) +
                                         "\n\tFeatures with category=steamvents: " + std::to_string(examined) +
                                         "\nLoading map ...\n"))
            << result.out;
        EXPECT_FALSE(fs::exists(work / "out.tga"));
    }
}

// A run given --game surveys that directory whatever the library would answer, so a map not found there is
// told without the library's account of its own directory, even when it has none.
TEST(GameSearchRun, MapNotOpenedInTheGivenGameDirectoryTellsNoOtherDirectory) {
    TempDir dir;
    testing_support::OwnHome own(dir.path());
    const fs::path work = dir.path() / "work", given = dir.path() / "given";
    fs::create_directories(work);
    writeGame(given);
    testing_support::ChildOptions options;
    options.workingDirectory = work.string();
    const testing_support::ChildResult result = testing_support::runChild(
        {std::string(PROSPECTRA_BIN_DIR) + "/prospectra", "-m", "Lost Lake.tnt", "-o", "out.tga", "-k", "category",
         "-v", "steamvents", "--game", given.string()},
        options);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "Unable to open map file: Lost Lake.tnt\n");
    EXPECT_TRUE(result.out.ends_with("\tFeatures with category=steamvents: 1\nLoading map ...\n")) << result.out;
    EXPECT_FALSE(fs::exists(work / "out.tga"));
}

} // namespace
