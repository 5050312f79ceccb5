#include "console/RunFrame.h"

#include <exception>

#include "console/CommandLine.h"
#include "console/ConsoleOutput.h"
#include "console/ProfilePass.h"

int runProspectra(int argc, char **argv) {
    outLine("Prospectra v1.1.1 by the Prospectra developers");
    outLine("Surveys Total Annihilation maps for metal, energy and steam vents");

    switch (parseArguments(argc, argv)) {
    case ParseOutcome::HelpShown: return kExitDone;
    case ParseOutcome::UsageError: return kExitUsage;
    case ParseOutcome::Run: break;
    }

    try {
        return runProfilingPass() ? kExitDone : kExitRunFailed;
    } catch (const std::exception &error) {
        errLine(error.what());
        return kExitRunFailed;
    }
}
