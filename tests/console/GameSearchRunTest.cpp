// The console program on a machine whose only installation of the game is in a Wine prefix or a Steam
// library: no registry file at all, and the map is still surveyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/gamefiles/Installation.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/FakeGameHome.h"
#include "tests/common/MapBuilder.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace {

// One vent on a small map, and its definition.
void writeGame(const fs::path &folder) {
    testing_support::MapPlan plan;
    plan.width = 32;
    plan.height = 32;
    plan.featureNames = {"Vent"};
    plan.features = {{10, 20, 0}};
    plan.tileGraphics = {std::string(1024, char(120))};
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
    // The children inherit the rest of this environment.
    ::unsetenv("WINEPREFIX");
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        TempDir dir;
        const fs::path home = dir.path() / "home", work = dir.path() / "work";
        fs::create_directories(home);
        fs::create_directories(work);
        testing_support::ChildOptions options;
        options.workingDirectory = work.string();
        options.environment = layout.install(home, dir.path() / "outside");
        options.environment.push_back("HOME=" + home.string());
        options.environment.push_back("XDG_CONFIG_HOME=" + (dir.path() / "config").string());

        const testing_support::ChildResult result = testing_support::runChild(
            {std::string(PROSPECTRA_BIN_DIR) + "/prospectra", "-m", "Vent Field.tnt", "-o", "out.tga", "-k",
             "category", "-v", "steamvents", "-c", "blue"},
            options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("\tFeatures with category=steamvents: 1\nLoading map ..."), std::string::npos)
            << result.out << result.err;
        EXPECT_TRUE(fs::exists(work / "out.tga"));
        EXPECT_FALSE(fs::exists(dir.path() / "config" / "prospectra" / "registry.ini")) << "the answer was recorded";
    }
}

} // namespace
