#pragma once
// The batch's command line:
// prospectra-batch [--game DIR] [--jobs N] [--force] [--quiet] [--terrain colour|grey] [--move-class NAME]...
//                  OUT-FOLDER
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace prospectra {

struct BatchOptions {
    std::optional<std::string> gameDirectory; // --game: instead of the one the archive library finds
    int jobs = 0;                             // --jobs: maps surveyed at once; 0 for one per core
    bool force = false;                       // --force: every map again
    bool quiet = false;                       // --quiet: only failures and the summary
    bool colourTerrain = false;               // --terrain colour: terrain in the game's palette
    // --move-class, as often as given: reach by land follows each class, in this order; maps.json's plain
    // figures by land are those of the first.
    std::vector<std::string> moveClasses;
    std::string outFolder;
};

enum class BatchParse { Run, HelpShown, UsageError };

// Fills options; prints the help on out, or a usage error on err.
BatchParse parseBatchArguments(int argc, char **argv, BatchOptions &options, std::ostream &out, std::ostream &err);

} // namespace prospectra
