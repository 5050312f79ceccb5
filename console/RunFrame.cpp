/*
 * Builds the objects a run shares, reads the command line, makes the survey pass and turns its
 * result into an exit status. Errors come back as failed Results or as exceptions from the pass,
 * and both end in one printed line and kExitRunFailed.
 */
#include "console/RunFrame.h"

#include <exception>
#include <optional>
#include <string>

#include "console/CommandLine.h"
#include "console/ConsoleOutput.h"
#include "console/SurveyPass.h"
#include "console/Settings.h"

namespace prospectra {

int runProspectra(int argc, char **argv) {
    // The process-wide objects come first; without the archive library there is no run, and no banner.
    prospectra::Result<prospectra::GameFiles> files = prospectra::GameFiles::bind();
    if (!files) {
        errLine(files.error().text());
        return kExitRunFailed;
    }
    KernelFactory kernels;
    ProfileId profileId;
    FeatureDatabase database;
    // Holds references only, so the objects above must outlive the pass.
    ProcessObjects process{*files, database, kernels, profileId};
    RunSettings settings;
    FeatureFilter filter;

    outLine("Prospectra v1.1.1 by the Prospectra developers");
    outLine("Surveys Total Annihilation maps for metal, energy and steam vents");

    switch (parseArguments(argc, argv, settings, filter)) {
    case ParseOutcome::HelpShown: return kExitDone;
    case ParseOutcome::UsageError: return kExitUsage;
    case ParseOutcome::Run: break;
    }

    // Must come before the pass, which reads the feature catalogue and the map through `files`.
    if (const std::optional<std::string> &game = settings.gameDirectory)
        files->useGameDirectory(*game);
    try {
        const prospectra::Result<PassOutcome> pass = runSurveyPass(process, settings, filter);
        if (!pass) {
            errLine(pass.error().text());
            return kExitRunFailed;
        }
        // A declined overwrite gets its own status, so a script can tell it from a failed run.
        switch (*pass) {
        case PassOutcome::Written: return kExitDone;
        case PassOutcome::Declined: return kExitDeclined;
        case PassOutcome::MapNotOpened: return kExitRunFailed;
        }
        return kExitRunFailed;
    } catch (const std::exception &error) {
        errLine(error.what());
        return kExitRunFailed;
    }
}

} // namespace prospectra
