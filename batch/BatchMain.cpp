/*
 * Reads the command line, runs the batch survey it asks for and turns the outcome, a thrown
 * exception included, into the process's exit status.
 */
#include <exception>
#include <iostream>

#include <unistd.h>

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "base/ProgramArguments.h"
#include "batch/StopRequest.h"

using namespace prospectra;

int main(int argc, char **argv) {
    ProgramArguments arguments(argc, argv);
    BatchOptions options;
    switch (parseBatchArguments(arguments.count(), arguments.values(), options, std::cout, std::cerr)) {
    case BatchParse::HelpShown: return kBatchDone;
    case BatchParse::UsageError: return kBatchUsage;
    case BatchParse::Run: break;
    }
    keepRunningWhenOutputCloses();
    // An exception leaving runBatch would otherwise reach std::terminate, with no message or exit
    // status of the program's own.
    try {
        return runBatch(options, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    } catch (const std::exception &error) {
        std::cerr << "prospectra-batch: " << error.what() << '\n';
        return kBatchSomeFailed;
    }
}
