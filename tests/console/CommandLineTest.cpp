// The console program's command line, run as a child process: every message, its stream, the exit status
// and how much of standard input the program took.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/CommandLine.h"
#include "console/Settings.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"

using namespace prospectra;

namespace fs = std::filesystem;
using testing_support::runChild;

namespace {

const std::string kBanner = "Prospectra v1.1.1 by the Prospectra developers\n"
                            "Surveys Total Annihilation maps for metal, energy and steam vents\n";
const std::string kSeeHelp = "Use \"Prospectra --help\" to view help\n";
const std::string kPressEnter = kSeeHelp + "Press enter ....\n";
constexpr int kAccepted = -1; // the run starts: no usage message, nothing read from standard input

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without a help file in the working directory, the program falls back on the one beside it.
const std::string kShippedHelp = readFile(fs::path(PROSPECTRA_BIN_DIR) / "Prospectra.txt");

struct Case {
    std::vector<std::string> args;
    int status;         // kAccepted, or the exact exit status
    std::string out;    // standard output after the banner (not checked for accepted lines)
    std::string err;    // standard error (for accepted lines: must not hold a usage message)
    off_t inputTaken;   // bytes of standard input consumed
};

const std::vector<Case> kCases = {
    {{}, 1, "You must specify a map to profile!\n", kPressEnter, 1},
    {{"-m", "x.tnt"}, 1, "You must specify a .TGA image file to report to!\n", kPressEnter, 1},
    {{"-m", "x.tnt", "-o", "x.tga"}, 1, "You must specify a --key and a --value to filter features by!\n",
     kPressEnter, 1},
    // Only the first failed check is reported, in the order map, output, filter.
    {{"-k", "metal"}, 1, "You must specify a map to profile!\n", kPressEnter, 1},
    {{"-o", "x.tga", "-k", "metal"}, 1, "You must specify a map to profile!\n", kPressEnter, 1},
    // An option at the end simply lacks its argument.
    {{"-o", "x.tga", "-k", "a", "-m"}, 1, "You must specify a map to profile!\n", kPressEnter, 1},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "metal"}, kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-v", "1"}, kAccepted, "", "", 0},
    {{"--map", "x.tnt", "--output", "x.tga", "--key", "a", "--value", "b", "--report", "c", "--colour", "cyan",
      "--alpha", "1", "--beta", "2", "--markersize", "3", "--notext", "--debug", "--yes", "--path", "d"},
     kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "-s", "19"}, kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "-s", "5x"}, kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "-a", "2.5e1", "-b", "20000"}, kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-n", "-b", "20000"},
     kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "category", "-v", "steamvents", "-c", "blue", "-n"}, kAccepted, "", "", 0},
    // -p takes everything up to the next switch, which is then read as a switch.
    {{"-p", "a", "b", "-m", "x.tnt", "-o", "x.tga", "-k", "m"}, kAccepted, "", "", 0},
    {{"-p", "-m", "x.tnt", "-o", "x.tga", "-k", "m"}, kAccepted, "", "", 0},
    // Option arguments are taken as they stand, even when they begin with "-".
    {{"-k", "-m", "x.tnt"}, 1, "", "Unknown switch: x.tnt\n" + kSeeHelp, 0},
    {{"-m", "-o", "-o", "-k", "-k", "-v"}, kAccepted, "", "", 0},
    {{"-x"}, 1, "", "Unknown switch: -x\n" + kSeeHelp, 0},
    {{"-M", "x"}, 1, "", "Unknown switch: -M\n" + kSeeHelp, 0},
    {{"-s", "20"}, 1, "", "Bad marker size: 20\n" + kSeeHelp, 0},
    {{"-s", "0"}, 1, "", "Bad marker size: 0\n" + kSeeHelp, 0},
    {{"-s", "-3"}, 1, "", "Bad marker size: -3\n" + kSeeHelp, 0},
    {{"-s", "abc"}, 1, "", "Bad marker size: abc\n" + kSeeHelp, 0},
    {{"-s", "99999999999"}, 1, "", "Bad marker size: 99999999999\n" + kSeeHelp, 0},
    {{"-a", "0"}, 1, "", "Bad alpha mix: 0\n" + kSeeHelp, 0},
    {{"--alpha", "-1"}, 1, "", "Bad alpha mix: -1\n" + kSeeHelp, 0},
    {{"-b", "abc"}, 1, "", "Bad beta mix: abc\n" + kSeeHelp, 0},
    {{"-c", "Red"}, 1, "", "Invalid colour: Red\n", 0},
    {{"-c", "orange", "-m", "x"}, 1, "", "Invalid colour: orange\n", 0},
    // The first error ends parsing: later arguments are never examined.
    {{"-x", "-s", "0"}, 1, "", "Unknown switch: -x\n" + kSeeHelp, 0},
    // Help without a help file in the working directory prints the program's own; arguments after it are
    // not examined.
    {{"--help"}, 0, kShippedHelp, "", 0},
    {{"-h", "-x"}, 0, kShippedHelp, "", 0},
    {{"-?"}, 0, kShippedHelp, "", 0},
    {{"-m", "x", "--help", "-s", "0"}, 0, kShippedHelp, "", 0},
    // --totals has a long form only; an empty argument is no short form of it.
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--totals", "t.json"}, kAccepted, "", "", 0},
    // Our own long options must have their argument, unlike the design's own options.
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--totals"}, 1, "", "Missing argument: --totals\n" + kSeeHelp, 0},
    {{"--totals"}, 1, "", "Missing argument: --totals\n" + kSeeHelp, 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--game"}, 1, "", "Missing argument: --game\n" + kSeeHelp, 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--game", "/opt/ta"}, kAccepted, "", "", 0},
    {{"-g", "/opt/ta"}, 1, "", "Unknown switch: -g\n" + kSeeHelp, 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "-s"}, kAccepted, "", "", 0},
    {{"-t", "t.json"}, 1, "", "Unknown switch: -t\n" + kSeeHelp, 0},
    {{"--Totals", "t.json"}, 1, "", "Unknown switch: --Totals\n" + kSeeHelp, 0},
    {{""}, 1, "", "Unknown switch: \n" + kSeeHelp, 0},
    {{"--totals", "-x", ""}, 1, "", "Unknown switch: \n" + kSeeHelp, 0},
    // --terrain takes one of two words, exactly as written.
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--terrain", "colour"}, kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--terrain", "grey"}, kAccepted, "", "", 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--terrain"}, 1, "", "Missing argument: --terrain\n" + kSeeHelp, 0},
    {{"-m", "x.tnt", "-o", "x.tga", "-k", "m", "--terrain", "color"}, 1, "", "Bad terrain: color\n" + kSeeHelp, 0},
    {{"--terrain", "Colour", "-m", "x.tnt"}, 1, "", "Bad terrain: Colour\n" + kSeeHelp, 0},
    {{"--terrain", "", "-m", "x.tnt"}, 1, "", "Bad terrain: \n" + kSeeHelp, 0},
};

std::string describe(const std::vector<std::string> &args) {
    std::string text = "prospectra";
    for (const std::string &a : args) text += " [" + a + "]";
    return text;
}

TEST(CommandLine, MessagesStreamsStatusAndInput) {
    TempDir dir;
    testing_support::OwnHome home(dir.path()); // inherited by the runs: no game of the developer's is found
    const fs::path input = dir.path() / "input";
    std::ofstream(input) << "yes\nmore\n";
    for (const Case &c : kCases) {
        SCOPED_TRACE(describe(c.args));
        std::vector<std::string> argv{std::string(PROSPECTRA_BIN_DIR) + "/prospectra"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const int fd = ::open(input.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        testing_support::ChildOptions options;
        options.workingDirectory = dir.path().string();
        options.inputFd = fd;
        const auto result = runChild(argv, options);
        const off_t taken = ::lseek(fd, 0, SEEK_CUR);
        ::close(fd);

        ASSERT_EQ(result.out.substr(0, kBanner.size()), kBanner);
        const std::string out = result.out.substr(kBanner.size());
        EXPECT_EQ(taken, c.inputTaken);
        if (c.status == kAccepted) {
            EXPECT_NE(result.status, 1);
            EXPECT_EQ(out.find("You must specify"), std::string::npos);
            EXPECT_EQ(result.err.find("--help"), std::string::npos) << result.err;
            EXPECT_EQ(result.err.find("Invalid colour"), std::string::npos) << result.err;
        } else {
            EXPECT_EQ(result.status, c.status);
            EXPECT_EQ(out, c.out);
            EXPECT_EQ(result.err, c.err);
        }
    }
}

TEST(CommandLine, HelpPrintsTheHelpFileUnchanged) {
    TempDir dir;
    const std::string help = "line one\r\n\tline two\nno line end";
    std::ofstream(dir.path() / "Prospectra.txt", std::ios::binary) << help;
    for (const char *flag : {"-h", "-?", "--help"}) {
        testing_support::ChildOptions options;
        options.workingDirectory = dir.path().string();
        const auto result = runChild({std::string(PROSPECTRA_BIN_DIR) + "/prospectra", flag}, options);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, kBanner + help);
        EXPECT_EQ(result.err, "");
    }
}

// Where --help finds its text: the working directory first, then the installed data folder, then beside the
// program; with none of them it prints nothing. The program and its library are copied into a layout of
// their own, so that the build folder's help file is out of reach.
TEST(CommandLine, HelpFileLookedUpInWorkingDirectoryThenBesideTheProgram) {
    struct Layout {
        const char *name;
        std::vector<std::string> helpFiles; // relative to the layout's root; each holds its own path
        std::string expected;               // the help text printed
    };
    const std::vector<Layout> layouts = {
        {"none anywhere", {}, ""},
        {"build layout", {"bin/Prospectra.txt"}, "bin/Prospectra.txt"},
        {"installed", {"share/prospectra/Prospectra.txt"}, "share/prospectra/Prospectra.txt"},
        {"installed wins over beside", {"bin/Prospectra.txt", "share/prospectra/Prospectra.txt"},
         "share/prospectra/Prospectra.txt"},
        {"working directory wins", {"work/Prospectra.txt", "share/prospectra/Prospectra.txt"}, "work/Prospectra.txt"},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        TempDir root;
        fs::create_directories(root.path() / "bin");
        fs::create_directories(root.path() / "work");
        fs::create_directories(root.path() / "share/prospectra");
        for (const char *file : {"prospectra", "libhpiutil.so"})
            fs::copy_file(fs::path(PROSPECTRA_BIN_DIR) / file, root.path() / "bin" / file);
        for (const std::string &help : layout.helpFiles)
            std::ofstream(root.path() / help, std::ios::binary) << help;
        testing_support::ChildOptions options;
        options.workingDirectory = (root.path() / "work").string();
        const auto result = runChild({(root.path() / "bin/prospectra").string(), "--help"}, options);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, kBanner + layout.expected);
        EXPECT_EQ(result.err, "");
    }
}

TEST(CommandLine, ShippedHelpFileNamesEveryOption) {
    std::ifstream in(std::string(PROSPECTRA_BIN_DIR) + "/Prospectra.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char *option : {"--key", "--value", "--report", "--map", "--output", "--path", "--debug", "--yes",
                               "--notext", "--colour", "--alpha", "--beta", "--markersize", "--help", "magenta", "--totals", "--game",
                               "--terrain"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

// What the accepted command lines leave in the run settings.
struct SettingsCase {
    std::vector<std::string> args;
    std::string key, value, report, map, output;
    float alpha, beta;
    int markerSize;
    Colour colour;
    bool showText, debug, yes;
};

TEST(CommandLine, SettingsTaken) {
    const Colour white = rgb(255, 255, 255);
    const std::vector<SettingsCase> cases = {
        {{"-m", "x.tnt", "-o", "x.tga", "-k", "metal"}, "metal", "", "", "x.tnt", "x.tga", 100, 200, 2, white,
         true, false, false},
        {{"-m", "a", "-m", "b", "-o", "o", "-v", "1", "-s", "5x", "-a", "2.5e1"}, "", "1", "", "b", "o", 25, 200,
         5, white, true, false, false},
        {{"-p", "a", "", "b", "-k", "-v", "-m", "M.tnt", "-o", "M.tga", "-c", "magenta", "-b", "  7.5abc"}, "-v", "",
         "", "M.tnt", "M.tga", 100, 7.5f, 2, rgb(255, 0, 255), true, false, false},
        {{"-m", "MAP.tnt", "-o", "MAP.tga", "-k", "reclaimable", "-v", "1", "-r", "metal", "-c", "red", "-n", "-b",
          "20000", "-d", "-y"},
         "reclaimable", "1", "metal", "MAP.tnt", "MAP.tga", 100, 20000, 2, rgb(255, 0, 0), false, true, true},
        {{"-p", "-m", "x", "-o", "y", "-k", "k", "-c", "yellow", "-c", "cyan"}, "k", "", "", "x", "y", 100, 200, 2,
         rgb(0, 255, 255), true, false, false},
    };
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(describe(c.args));
        RunSettings settings;
        FeatureFilter filter;
        std::vector<std::string> storage{"prospectra"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char *> argv;
        for (std::string &s : storage) argv.push_back(s.data());
        ASSERT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), settings, filter), 1);
        const RunSettings &s = settings;
        const FeatureFilter &f = filter;
        EXPECT_EQ(f.key, c.key);
        EXPECT_EQ(f.value, c.value);
        EXPECT_EQ(f.report, c.report);
        EXPECT_EQ(f.examined, 0);
        EXPECT_EQ(s.mapName, c.map);
        EXPECT_EQ(s.outputName, c.output);
        EXPECT_FLOAT_EQ(s.alpha, c.alpha);
        EXPECT_FLOAT_EQ(s.beta, c.beta);
        EXPECT_EQ(s.markerSize, c.markerSize);
        EXPECT_EQ(s.markerColour.red, c.colour.red);
        EXPECT_EQ(s.markerColour.green, c.colour.green);
        EXPECT_EQ(s.markerColour.blue, c.colour.blue);
        EXPECT_EQ(s.showText, c.showText);
        EXPECT_EQ(s.debug, c.debug);
        EXPECT_EQ(s.yes, c.yes);
    }
}

TEST(CommandLine, TotalsFileGameDirectoryAndTerrainTaken) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> totals;
        std::optional<std::string> game;
        bool colourTerrain = false;
    };
    const std::vector<Case> cases = {
        {{"-m", "x", "-o", "y", "-k", "k"}, std::nullopt, std::nullopt},
        {{"-m", "x", "-o", "y", "-k", "k", "--totals", "Lava Run.json"}, "Lava Run.json", std::nullopt},
        {{"--totals", "-k", "-m", "x", "-o", "y", "-v", "1"}, "-k", std::nullopt}, // taken as it stands
        {{"--totals", "a", "-m", "x", "--totals", "b", "-o", "y", "-k", "k"}, "b", std::nullopt},
        {{"-m", "x", "-o", "y", "-k", "k", "--totals", ""}, "", std::nullopt},
        {{"--game", "/games/Total Annihilation", "-m", "x", "-o", "y", "-k", "k"}, std::nullopt,
         "/games/Total Annihilation"},
        {{"--game", "-m", "-m", "x", "-o", "y", "-k", "k"}, std::nullopt, "-m"}, // taken as it stands
        {{"--game", "a", "-m", "x", "--game", "b", "-o", "y", "-k", "k", "--totals", "t"}, "t", "b"},
        {{"-m", "x", "-o", "y", "-k", "k", "--terrain", "colour"}, std::nullopt, std::nullopt, true},
        {{"--terrain", "colour", "-m", "x", "-o", "y", "-k", "k", "--terrain", "grey"}, std::nullopt, std::nullopt,
         false},
        {{"--terrain", "grey", "-m", "x", "--terrain", "colour", "-o", "y", "-k", "k"}, std::nullopt, std::nullopt,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(describe(c.args));
        RunSettings settings;
        FeatureFilter filter;
        std::vector<std::string> storage{"prospectra"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char *> argv;
        for (std::string &s : storage) argv.push_back(s.data());
        ASSERT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), settings, filter), 1);
        EXPECT_EQ(settings.totalsFile, c.totals);
        EXPECT_EQ(settings.gameDirectory, c.game);
        EXPECT_EQ(settings.colourTerrain, c.colourTerrain);
    }
}

} // namespace
