#pragma once
// The console program's run proper: from the feature catalogue to the written picture, through the survey
// core, with the run's messages between its steps.
#include "gamefiles/GameFiles.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "tdf/FeatureDatabase.h"

// The objects that live from program start to program end (the run settings and the filter aside).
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

// Raises xGeneral (or another standard exception) when an error ends the run; otherwise tells how the run
// ended, having already reported why when no picture was written.
PassOutcome runProfilingPass(ProcessObjects &process);
