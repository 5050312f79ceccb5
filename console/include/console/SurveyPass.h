#pragma once
// The console program's run proper: from the feature catalogue to the written picture, through the survey
// core, with the run's messages between its steps.
#include "base/Result.h"
#include "console/Settings.h"
#include "gamefiles/GameFiles.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "tdf/FeatureDatabase.h"
#include "tdf/FeatureFilter.h"

namespace prospectra {

// The objects that live from program start to program end.
struct ProcessObjects {
    prospectra::GameFiles &files;
    FeatureDatabase &database;
    KernelFactory &kernels;
    ProfileId &profileId;
};

enum class PassOutcome {
    Written,      // the picture was written
    Declined,     // the overwrite of an existing picture was declined or went unanswered ("Aborted.")
    MapNotOpened, // reported: the map could not be opened
};

// Fails when an error ends the run (memory may also run out, which the program's frame catches);
// otherwise tells how the run ended, having already reported why when no picture was written. The pass
// counts into the filter's `examined`.
prospectra::Result<PassOutcome> runSurveyPass(ProcessObjects &process, const RunSettings &settings,
                                                 FeatureFilter &filter);

} // namespace prospectra
