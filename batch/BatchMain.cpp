#include <exception>
#include <iostream>

#include <signal.h>
#include <unistd.h>

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "base/ProgramArguments.h"

using namespace prospectra;

int main(int argc, char **argv) {
    ProgramArguments arguments(argc, argv);
    BatchOptions options;
    switch (parseBatchArguments(arguments.count(), arguments.values(), options, std::cout, std::cerr)) {
    case BatchParse::HelpShown: return kBatchDone;
    case BatchParse::UsageError: return kBatchUsage;
    case BatchParse::Run: break;
    }
    // A closed standard output (the batch piped into "head") must not end the run: the writes fail, the
    // progress goes unseen, and the maps are still surveyed and recorded.
    signal(SIGPIPE, SIG_IGN);
    try {
        return runBatch(options, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    } catch (const std::exception &error) {
        std::cerr << "prospectra-batch: " << error.what() << '\n';
        return kBatchSomeFailed;
    }
}
