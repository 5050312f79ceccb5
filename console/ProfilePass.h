#pragma once
// The console program's run proper: from the feature catalogue to the written picture.
#include "archives/HPI.h"
#include "imaging/KernelFactory.h"
#include "imaging/ProfileId.h"
#include "tdf/FeatureDatabase.h"

// The objects that live from program start to program end (the run settings and the filter aside).
struct ProcessObjects {
    HPI &hpi;
    FeatureDatabase &database;
    KernelFactory &kernels;
    ProfileId &profileId;
};

// Raises xGeneral (or another standard exception) when an error ends the run. Returns false when the
// run ended without a picture for a reason it has already reported (the map could not be opened).
bool runProfilingPass(ProcessObjects &process);
