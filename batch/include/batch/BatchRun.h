#pragma once
// The batch run: the catalogue loaded once for the front-end's four surveys, then every map surveyed into
// its picture in OUT-FOLDER, several maps at once.
#include <ostream>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "surveycore/Survey.h"
#include "tdf/FeatureFilter.h"

// Exit statuses of the batch.
enum BatchStatus {
    kBatchDone = 0,     // every map surveyed
    kBatchSomeFailed = 1,
    kBatchUsage = 2,    // a usage error, no game directory, or no output folder
};

// The front-end's four surveys of a map, in its order, colours and options: reclaimable metal in red, metal
// patches in yellow, geothermal vents in blue, reclaimable energy in green, all without labels.
struct BatchSurvey {
    FeatureFilter filter;
    SurveyStyle style;
};
std::vector<BatchSurvey> frontEndSurveys();

// The picture file of map number `index` (from 1) of the collection.
std::string pictureFileName(int index, const std::string &plainName);

int runBatch(const BatchOptions &options, std::ostream &out, std::ostream &err);
