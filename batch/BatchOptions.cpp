/*
 * Turns the command line into a BatchOptions in one pass from left to right, storing each setting
 * as soon as its argument is accepted. The first problem ends the pass: a message and the usage
 * line go to the error stream, and the caller gets UsageError with the options possibly half
 * filled, so they are fit for use only after Run. Options and the output folder may come in any
 * order until "--", after which each argument counts as a folder name.
 */
#include "batch/BatchOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace prospectra {

namespace {

constexpr std::string_view kUsage =
    "Usage: prospectra-batch [--game DIR] [--jobs N] [--force] [--quiet] [--terrain colour|grey] "
    "[--move-class NAME]... OUT-FOLDER";

// More threads than this only wait on each other and the disk.
constexpr long kMostJobs = 256;

// Returns UsageError itself, so that the parser can report and leave in one return statement.
BatchParse usageError(std::ostream &err, const std::string &message) {
    err << "prospectra-batch: " << message << '\n' << kUsage << '\n' << std::flush;
    return BatchParse::UsageError;
}

} // namespace

BatchParse parseBatchArguments(int argc, char **argv, BatchOptions &options, std::ostream &out, std::ostream &err) {
    bool folderGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Help is answered where it is met: "--jobs 4 --help" shows it, while "--jobs 0 --help"
        // has already failed on the 0.
        if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            out << kUsage << "\n\n"
                << "Surveys every map of the game directory the four ways of Visual Prospectra's all-maps survey\n"
                   "and writes into OUT-FOLDER, for each map, its picture as TGA (byte for byte the four prospectra\n"
                   "runs), as PNG and as a thumbnail, named by the map's number and its name's plain characters;\n"
                   "then maps.json (each map's archive, size, facts and totals), the gallery page index.html, and\n"
                   "the state the next run starts from.\n\n"
                   "  --game DIR   the game directory (default: the one recorded or found)\n"
                   "  --jobs N     maps surveyed at once, 1 to 256 (default: one per processor core)\n"
                   "  --force      survey every map again\n"
                   "  --quiet      print only failures and the summary\n"
                   "  --terrain colour|grey\n"
                   "               the terrain in the game's colours or in grey (default: grey)\n"
                   "  --move-class NAME\n"
                   "               reach by land follows this movement class of gamedata\\moveinfo.tdf\n"
                   "               (default: every land cell is walkable); given again, each class's\n"
                   "               figures by land follow in maps.json, the first's in the plain fields\n\n"
                   "A map keeps its number and file names from run to run. A later run surveys again only the maps\n"
                   "that failed, are new, or whose files went into them changed (the .tnt's and .ota's archive or\n"
                   "loose file, size or time; a definition archive; --terrain or the palette; the movement classes).\n"
                   "Ctrl-C (or SIGTERM, or a hang-up) stops after the maps under way and writes maps.json and the\n"
                   "page; the next run goes on from there. A second Ctrl-C stops at once.\n\n"
                   "Exit status: 0 every map surveyed, 1 some maps or archives failed, 2 usage error, no game\n"
                   "directory or an output folder that cannot be written, 129 stopped by a hang-up, 130 by Ctrl-C,\n"
                   "143 by SIGTERM. See prospectra-batch(1).\n"
                << std::flush;
            return BatchParse::HelpShown;
        }
        if (!optionsEnded && (argument == "--game" || argument == "--jobs" || argument == "--terrain" ||
                              argument == "--move-class")) {
            if (i + 1 >= argc)
                return usageError(err, "missing argument: " + std::string(argument));
            // The next argument is the value whatever it looks like: "--game --force" names a
            // directory "--force" and forces nothing. Stepping i here keeps the loop from reading
            // the value again as an argument.
            const char *value = argv[++i];
            if (argument == "--game") {
                options.gameDirectory = value;
                continue;
            }
            if (argument == "--move-class") {
                // Gathers instead of overwriting, since the order given decides whose figures come
                // first; a repeated --game, --jobs or --terrain keeps the last value.
                options.moveClasses.push_back(value);
                continue;
            }
            if (argument == "--terrain") {
                const std::string_view terrain = value;
                if (terrain != "colour" && terrain != "grey")
                    return usageError(err, "bad terrain: " + std::string(terrain) + " (colour or grey)");
                options.colourTerrain = terrain == "colour";
                continue;
            }
            char *end = nullptr;
            // strtol sets errno on overflow but never clears it, so a value left by an earlier
            // call would make a good number look bad.
            errno = 0;
            const long jobs = std::strtol(value, &end, 10);
            // The whole text must be a number: "8x" stops at the x and is refused, as are "0" and
            // "257". The upper bound also keeps the narrowing to int below lossless.
            if (*value == '\0' || *end != '\0' || errno != 0 || jobs < 1 || jobs > kMostJobs)
                return usageError(err, "bad number of jobs: " + std::string(value) + " (1 to 256)");
            options.jobs = int(jobs);
        } else if (!optionsEnded && argument == "--force") {
            options.force = true;
        } else if (!optionsEnded && argument == "--quiet") {
            options.quiet = true;
        } else if (!optionsEnded && argument == "--") {
            // Lets a folder whose name starts with a dash be given, as in "-- -out".
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short to count as an option and goes on to be taken as the folder
            // name.
            return usageError(err, "unknown option: " + std::string(argument));
        } else if (folderGiven) {
            return usageError(err, "more than one output folder: " + std::string(argument));
        } else if (argument.empty()) {
            return usageError(err, "empty output folder name");
        } else {
            options.outFolder = argument;
            folderGiven = true;
        }
    }
    if (!folderGiven)
        return usageError(err, "no output folder given");
    return BatchParse::Run;
}

} // namespace prospectra
