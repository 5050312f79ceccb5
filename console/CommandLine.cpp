#include "console/CommandLine.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "base/InstallLayout.h"
#include "base/SystemPath.h"
#include "gamefiles/DiskFiles.h"
#include "console/ConsoleOutput.h"
#include "console/Settings.h"
#include "surveycore/MarkerColours.h"

namespace prospectra {

namespace {

enum class State { Switch, Key, Value, Report, Map, Output, Path, Colour, Alpha, Beta, MarkerSize, Totals, Game, Terrain, MoveClass };

struct Option {
    std::string_view shortForm; // empty for an option with a long form only
    std::string_view longForm;
    State next;     // the state that takes the option's argument; Switch for options without one
    char action;    // what an option without argument does: d, y, n, h
    // The design's own options left last on the command line simply go without their argument; ours
    // (long form only) must have it.
    bool needsArgument = false;
};

// Matched in this order; "-?" is a second short form of help.
constexpr std::array<Option, 19> kOptions{{
    {"-k", "--key", State::Key, 0},
    {"-v", "--value", State::Value, 0},
    {"-r", "--report", State::Report, 0},
    {"-m", "--map", State::Map, 0},
    {"-o", "--output", State::Output, 0},
    {"-p", "--path", State::Path, 0},
    {"-d", "--debug", State::Switch, 'd'},
    {"-y", "--yes", State::Switch, 'y'},
    {"-n", "--notext", State::Switch, 'n'},
    {"-c", "--colour", State::Colour, 0},
    {"-a", "--alpha", State::Alpha, 0},
    {"-b", "--beta", State::Beta, 0},
    {"-s", "--markersize", State::MarkerSize, 0},
    {"-h", "--help", State::Switch, 'h'},
    {"-?", "--help", State::Switch, 'h'},
    {"", "--totals", State::Totals, 0, true},
    {"", "--game", State::Game, 0, true},
    {"", "--terrain", State::Terrain, 0, true},
    {"", "--move-class", State::MoveClass, 0, true},
}};

constexpr std::string_view kSeeHelp = "Use \"Prospectra --help\" to view help";

void reportBadArgument(std::string_view what, std::string_view argument) {
    errLine(std::string(what) + std::string(argument));
    errLine(kSeeHelp);
}

// atoi's leniency (leading blanks, sign, digits, the rest ignored, nothing read is 0) without its
// undefined behaviour on overflow: out-of-range numbers saturate, and so fail the range check.
long leadingWholeNumber(const char *text) {
    errno = 0;
    long number = std::strtol(text, nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return number;
}

// The working directory's help file comes first, as it always has; an installed program finds its own in
// the shared data folder, and the build folder keeps it beside the program.
std::ifstream openHelpFile() {
    const char *const kName = "Prospectra.txt";
    std::ifstream help(kName, std::ios::binary);
    const std::string programDirectory = prospectra::executableDirectory();
    if (help || programDirectory.empty()) return help;
    const std::string installed = programDirectory + "/" + std::string(prospectra::kDataFolderFromProgram);
    for (const std::string &folder : {installed, programDirectory}) {
        help.clear();
        help.open(prospectra::filePath(folder + "/" + kName), std::ios::binary);
        if (help) break;
    }
    return help;
}

void printHelpFile() {
    std::ifstream help = openHelpFile();
    if (!help) return;
    std::cout << help.rdbuf();
    std::cout.flush();
}

ParseOutcome failFinalCheck(std::string_view message) {
    outLine(message);
    errLine(kSeeHelp);
    errLine("Press enter ....");
    // Exactly one byte, unbuffered: whatever follows on standard input belongs to whoever reads next.
    char answer;
    [[maybe_unused]] ssize_t got = ::read(STDIN_FILENO, &answer, 1);
    return ParseOutcome::UsageError;
}

} // namespace

ParseOutcome parseArguments(int argc, char **argv, RunSettings &settings, FeatureFilter &filter) {
    bool mapGiven = false;
    bool outputGiven = false;
    int filterCount = 0;
    State state = State::Switch;
    const Option *pending = nullptr; // the option whose argument comes next

    for (int i = 1; i < argc;) {
        const std::string_view argument = argv[i];
        switch (state) {
        case State::Switch: {
            const Option *found = nullptr;
            for (const Option &option : kOptions) {
                const bool shortMatch = !option.shortForm.empty() && argument == option.shortForm;
                if (shortMatch || argument == option.longForm) {
                    found = &option;
                    break;
                }
            }
            if (!found) {
                reportBadArgument("Unknown switch: ", argument);
                return ParseOutcome::UsageError;
            }
            switch (found->action) {
            case 'd': settings.debug = true; break;
            case 'y': settings.yes = true; break;
            case 'n': settings.showText = false; break;
            case 'h': printHelpFile(); return ParseOutcome::HelpShown;
            default: break;
            }
            state = found->next;
            pending = found;
            ++i;
            break;
        }
        case State::Key:
            filter.key = argument;
            ++filterCount;
            state = State::Switch;
            ++i;
            break;
        case State::Value:
            filter.value = argument;
            ++filterCount;
            state = State::Switch;
            ++i;
            break;
        case State::Report:
            filter.report = argument;
            state = State::Switch;
            ++i;
            break;
        case State::Map:
            settings.mapName = argument;
            mapGiven = true;
            state = State::Switch;
            ++i;
            break;
        case State::Output:
            settings.outputName = argument;
            outputGiven = true;
            state = State::Switch;
            ++i;
            break;
        case State::Totals:
            settings.totalsFile = std::string(argument);
            state = State::Switch;
            ++i;
            break;
        case State::MoveClass:
            settings.moveClass = std::string(argument);
            state = State::Switch;
            ++i;
            break;
        case State::Game:
            settings.gameDirectory = std::string(argument);
            state = State::Switch;
            ++i;
            break;
        case State::Terrain:
            if (argument != "colour" && argument != "grey") {
                reportBadArgument("Bad terrain: ", argument);
                return ParseOutcome::UsageError;
            }
            settings.colourTerrain = argument == "colour";
            state = State::Switch;
            ++i;
            break;
        case State::Path:
            // The paths are taken and passed over: nothing in a run reads them. A switch ends the list and is
            // examined again as a switch.
            if (!argument.empty() && argument[0] == '-')
                state = State::Switch;
            else
                ++i;
            break;
        case State::Colour: {
            const std::optional<Colour> colour = prospectra::markerColourNamed(argument);
            if (!colour) {
                errLine("Invalid colour: " + std::string(argument));
                return ParseOutcome::UsageError;
            }
            settings.markerColour = *colour;
            state = State::Switch;
            ++i;
            break;
        }
        case State::Alpha:
        case State::Beta: {
            const double mix = std::atof(argv[i]);
            if (!(mix > 0)) {
                reportBadArgument(state == State::Alpha ? "Bad alpha mix: " : "Bad beta mix: ", argument);
                return ParseOutcome::UsageError;
            }
            (state == State::Alpha ? settings.alpha : settings.beta) = static_cast<float>(mix);
            state = State::Switch;
            ++i;
            break;
        }
        case State::MarkerSize: {
            const long size = leadingWholeNumber(argv[i]);
            if (size < 1 || size > 19) {
                reportBadArgument("Bad marker size: ", argument);
                return ParseOutcome::UsageError;
            }
            settings.markerSize = static_cast<int32_t>(size);
            state = State::Switch;
            ++i;
            break;
        }
        }
    }

    if (state != State::Switch && pending && pending->needsArgument) {
        reportBadArgument("Missing argument: ", pending->longForm);
        return ParseOutcome::UsageError;
    }
    if (!mapGiven) return failFinalCheck("You must specify a map to profile!");
    if (!outputGiven) return failFinalCheck("You must specify a .TGA image file to report to!");
    if (filterCount < 1) return failFinalCheck("You must specify a --key and a --value to filter features by!");
    return ParseOutcome::Run;
}

int parseCommandLine(int argc, char **argv, RunSettings &settings, FeatureFilter &filter) {
    return parseArguments(argc, argv, settings, filter) == ParseOutcome::Run ? 1 : 0;
}

} // namespace prospectra
