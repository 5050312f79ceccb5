#pragma once
// Loading the feature catalogue: every definition file under "features" in every archive of the game
// directory, parsed into the feature database under the filter. Archives are taken pattern by pattern
// ("*.ufo", "*.hpi", "*.ccx", "*.gpf", then "rev31.gp3" alone), so definitions of later archives replace
// earlier ones. Loose files play no part. Raises xGeneral when an archive cannot be opened, a file cannot be
// read or a file fails to parse; the run ends there.
#include "gamefiles/HPI.h"
#include "console/Settings.h"
#include "tdf/FeatureDatabase.h"

void loadFeatureCatalogue(HPI &hpi, const RunSettings &settings, FeatureFilter &filter,
                          FeatureDatabase &database);
