#pragma once
// The batch run: the catalogue loaded once for the front-end's four surveys, then every map that changed
// since the last run into OUT-FOLDER (its TGA picture, PNG and thumbnail), several maps at once; then
// maps.json, the gallery page and the state the next run starts from.
#include <ostream>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "surveycore/Survey.h"
#include "tdf/FeatureFilter.h"

namespace prospectra {

// Exit statuses of the batch.
enum BatchStatus {
    kBatchDone = 0,     // every map surveyed
    kBatchSomeFailed = 1,
    kBatchUsage = 2,    // a usage error, no game directory, or an output folder that cannot be made or written
    // Stopped by a signal: 128 and its number, as a shell reports a program the signal ended (129 for a
    // hang-up, 130 for Ctrl-C, 143 for SIGTERM).
    kBatchStoppedBase = 128,
};

// The front-end's surveys of a map: one per kind of survey (surveycore/SurveyKinds.h), in its order and
// marker colour, all without labels. Everything that sets a survey apart lives here, and the settings text
// below is made of it.
struct BatchSurvey {
    FeatureFilter filter;
    SurveyStyle style;
    std::string label;    // the gallery's column heading, as the front-end's legend names the survey
    std::string cellOne;  // what one counted cell is, e.g. "spot"
    std::string cellMany; // and several
    bool landColumns = false; // the gallery gives its spots and fairness by land columns of their own
};
std::vector<BatchSurvey> frontEndSurveys();

// The surveys as one text that changes with any option of how they are drawn: pictures made under other
// settings are made again.
std::string surveySettings(const std::vector<BatchSurvey> &surveys);

class StopRequest;

// With outIsTerminal, progress is one line that updates in place. Stops as the signals ask, or as `stop` is
// asked to.
int runBatch(const BatchOptions &options, std::ostream &out, std::ostream &err, bool outIsTerminal = false);
int runBatch(const BatchOptions &options, std::ostream &out, std::ostream &err, bool outIsTerminal,
             const StopRequest &stop);

} // namespace prospectra
