#pragma once
// The console program's command line: fills the run settings and the feature filter.
#include "console/Settings.h"
#include "tdf/FeatureFilter.h"

namespace prospectra {

enum class ParseOutcome {
    Run,        // every check passed: the run may go on
    HelpShown,  // the help text was printed (or there was none to print)
    UsageError, // the messages were printed
};

ParseOutcome parseArguments(int argc, char **argv, RunSettings &settings, FeatureFilter &filter);

// 1 when the run may go on, 0 when it must stop.
int parseCommandLine(int argc, char **argv, RunSettings &settings, FeatureFilter &filter);

} // namespace prospectra
